// Writes the samples of the scheduler's alert sound as a WAV file (16-bit mono, 22,050 Hz): two
// short bell tones, high then low, each with a quick attack and an exponential decay, 0.7 s in all.
// The build encodes it to Avviso.mp3. Usage: make_alert <file.wav>
#include <QFile>
#include <QtEndian>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr int SampleRate = 22050;

struct Tone {
    double start;     // seconds
    double frequency; // hertz
    double length;    // seconds
};

constexpr Tone Tones[] = {{0.0, 1318.5, 0.35}, {0.3, 987.8, 0.4}};

void put16(QByteArray& out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void put32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        return 2;
    }
    const int count = int(0.7 * SampleRate);
    std::vector<double> mix(count, 0.0);
    for (const Tone& tone : Tones) {
        const int first = int(tone.start * SampleRate);
        for (int i = 0; i < int(tone.length * SampleRate) && first + i < count; ++i) {
            const double t = double(i) / SampleRate;
            const double envelope = std::min(1.0, t / 0.005) * std::exp(-t * 9.0);
            const double phase = 2 * std::numbers::pi * tone.frequency * t;
            // The fundamental with a softer octave gives the tone its bell colour.
            mix[first + i] += envelope * (0.7 * std::sin(phase) + 0.2 * std::sin(2 * phase));
        }
    }
    QByteArray samples;
    for (double value : mix) {
        put16(samples, quint16(qint16(std::lround(std::clamp(value * 0.6, -1.0, 1.0) * 32767))));
    }
    QByteArray wav("RIFF");
    put32(wav, quint32(36 + samples.size()));
    wav.append("WAVEfmt ");
    put32(wav, 16);
    put16(wav, 1);                  // PCM
    put16(wav, 1);                  // mono
    put32(wav, SampleRate);
    put32(wav, SampleRate * 2);     // bytes per second
    put16(wav, 2);                  // bytes per frame
    put16(wav, 16);                 // bits per sample
    wav.append("data");
    put32(wav, quint32(samples.size()));
    wav.append(samples);
    QFile file(QString::fromLocal8Bit(argv[1]));
    return file.open(QIODevice::WriteOnly) && file.write(wav) == wav.size() ? 0 : 1;
}
