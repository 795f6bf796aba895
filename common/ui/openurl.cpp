#include "common/ui/openurl.h"

#include "common/ui/platform.h"

#include <QUrl>

void TMisc::Open(const QString& target)
{
    // Callers wrap the target in double quotes so that a shell would keep it in one piece; the
    // desktop opener takes it as a single argument, so the quotes go and nothing is interpreted.
    const bool quoted = target.size() >= 2 && target.startsWith(QLatin1Char('"'))
        && target.endsWith(QLatin1Char('"'));
    Platform::backend().openOnDesktop(quoted ? target.mid(1, target.size() - 2) : target);
}

QString mailtoTarget(const QString& address, const QString& subject, const QString& body)
{
    // UTF-8 percent-encoding of everything but the unreserved characters, blanks as %20.
    QStringList fields;
    if (!subject.isEmpty()) {
        fields.append(QStringLiteral("subject=") + QString::fromLatin1(QUrl::toPercentEncoding(subject)));
    }
    if (!body.isEmpty()) {
        fields.append(QStringLiteral("body=") + QString::fromLatin1(QUrl::toPercentEncoding(body)));
    }
    QString target = QStringLiteral("mailto:") + address;
    if (!fields.isEmpty()) {
        target += QLatin1Char('?') + fields.join(QLatin1Char('&'));
    }
    return target;
}
