#include "support/installtree.h"

#include <QAudioBuffer>
#include <QAudioDecoder>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QUrl>

#include <cstdio>
#include <unistd.h>

namespace {

// Holds what the process writes to its error output, where GStreamer prints its warnings past
// Qt's message handler, from its creation until take().
class ErrorOutput
{
public:
    ErrorOutput()
    {
        if (m_file.open()) {
            std::fflush(stderr);
            m_saved = dup(STDERR_FILENO);
            dup2(m_file.handle(), STDERR_FILENO);
        }
    }
    ~ErrorOutput() { restore(); }

    QByteArray take()
    {
        restore();
        m_file.seek(0);
        return m_file.readAll();
    }

private:
    void restore()
    {
        if (m_saved >= 0) {
            std::fflush(stderr);
            dup2(m_saved, STDERR_FILENO);
            close(m_saved);
            m_saved = -1;
        }
    }

    QTemporaryFile m_file;
    int m_saved = -1;
};

} // namespace

// The alert sound as the installation ships it goes through the decoder of the multimedia back
// end that plays it, to its end, and nothing is printed on the way: a play in a normal run is
// silent on the error output. (The play itself needs a sound server; its decoding does not.)
class TestAlertSound : public QObject
{
    Q_OBJECT

private slots:
    void shippedAlertDecodesWithoutAWord();
};

void TestAlertSound::shippedAlertDecodesWithoutAWord()
{
    QTemporaryDir prefix;
    QCOMPARE(InstallTree::installInto(prefix.path()), QString());
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));

    QAudioDecoder decoder;
    decoder.setSource(QUrl::fromLocalFile(prefix.filePath(QStringLiteral("Avviso.mp3"))));
    double seconds = 0;
    bool finished = false;
    QString error;
    connect(&decoder, &QAudioDecoder::bufferReady, this, [&] {
        const QAudioBuffer buffer = decoder.read();
        seconds += double(buffer.frameCount()) / buffer.format().sampleRate();
    });
    connect(&decoder, &QAudioDecoder::finished, this, [&] { finished = true; });
    connect(&decoder, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), this,
            [&] { error = decoder.errorString(); });

    ErrorOutput printed;
    decoder.start();
    QTRY_VERIFY_WITH_TIMEOUT(finished || !error.isEmpty(), 30000);
    const QByteArray text = printed.take();

    QCOMPARE(error, QString());
    QCOMPARE(QString::fromLocal8Bit(text), QString());
    // The two tones whole, 0.7 s, and at most the encoder's delays of silence around them.
    QVERIFY2(seconds >= 0.7 && seconds < 0.8, qPrintable(QString::number(seconds)));
}

QTEST_MAIN(TestAlertSound)
#include "tst_alertsound.moc"
