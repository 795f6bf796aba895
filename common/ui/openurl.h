#pragma once

#include <QString>

// Hands documents, folders and addresses to the desktop's default application.
class TMisc
{
public:
    // `target` may come wrapped in double quotes, as callers build it; they are removed and the
    // rest reaches the desktop opener as one argument, never through a shell.
    static void Open(const QString& target);
};

// A mailto: address with subject and body percent-encoded, so that &, #, % and accented
// letters arrive intact. An empty subject and body add nothing after the address.
QString mailtoTarget(const QString& address, const QString& subject = QString(), const QString& body = QString());
