// Writes the password store that the installation places beside the executable, holding the
// enciphered default password:
//   make_store <path of unins000.dll>
// With --check it only tells whether the store holds a password (exit 0) or not (exit 1: the file
// is missing, empty, unreadable or its value is not hexadecimal), so that the installation keeps
// a changed password and replaces a store that would open the program to no password:
//   make_store --check <path of unins000.dll>
#include "shell/passwordstore.h"

#include <QFile>
#include <QString>

#include <cstdio>
#include <cstring>
#include <exception>

int main(int argc, char* argv[])
{
    const bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: make_store [--check] <store file>\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[argc - 1]);
    if (check) {
        return holdsPassword(PasswordStore(path)) ? 0 : 1;
    }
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
