/*
 * Applies the staff record's shared rules: the trimmed display name, and renewal due from the
 * notice days before expiry, empty when either field fails to convert.
 */
#include "common/core/staffrecord.h"

#include "common/core/numbertext.h"
#include "common/core/record.h"
#include "common/core/textroutines.h"

QString staffDisplayName(QStringView cognome, QStringView nome)
{
    return trimField(cognome) + u' ' + trimField(nome);
}

std::optional<bool> contractDue(QStringView scadenza, QStringView preavviso, QDate today)
{
    const QDate expiry = parseDate(trimmedField(scadenza), today);
    const std::optional<int> notice = wholeNumber(trimmedField(preavviso));
    if (!expiry.isValid() || !notice) {
        return std::nullopt;
    }
    // Example: expiry 10/03/2025 with notice 7 is due from 03/03/2025 on.
    return expiry.addDays(-qint64(*notice)) <= today;
}
