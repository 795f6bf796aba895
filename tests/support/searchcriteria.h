#pragma once

// The check every search form's test makes of its criteria table. Header-only.

#include "common/ui/criteriasearch.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <span>

struct CriterionCaption {
    const char* edit;     // "txtCognome"
    const char* caption;  // UTF-8
};

// Each criterion, in the order given: its edit takes any length, the label "tit" + name above it
// is its buddy with the caption, and its highlight "eff" + name exists.
inline void verifyCriteria(const CriteriaSearch& form, std::span<const CriterionCaption> criteria)
{
    for (const auto& [edit, caption] : criteria) {
        auto* criterion = form.findChild<QLineEdit*>(QString::fromLatin1(edit));
        QVERIFY2(criterion, edit);
        QCOMPARE(criterion->maxLength(), 32767);
        const QString name = QString::fromLatin1(edit).mid(3);
        auto* title = form.findChild<QLabel*>(QStringLiteral("tit") + name);
        QVERIFY2(title && title->buddy() == criterion, edit);
        QCOMPARE(title->text(), QString::fromUtf8(caption));
        QVERIFY2(form.findChild<QWidget*>(QStringLiteral("eff") + name), edit);
    }
}
