// Writes the password store that the installation places beside the executable, holding the
// enciphered default password: make_store <path of unins000.dll>
#include "shell/passwordstore.h"

#include <QFile>
#include <QString>

#include <cstdio>
#include <exception>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_store <output file>\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    QFile::remove(path);
    try {
        PasswordStore store(path);
        storePassword(store, QString::fromLatin1(DefaultPassword));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_store: %s\n", e.what());
        return 1;
    }
    return 0;
}
