#include "common/core/checkedwrite.h"
#include "common/core/fileaccess.h"
#include "common/core/fileopseam.h"
#include "support/files.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A user of the tests' own user database: its id, its own group and the others the database lists
// it in. The archives are the archivist's, of the group office.
struct Person {
    const char* name;
    uid_t uid;
    gid_t group;
    QList<gid_t> others;
};

constexpr gid_t office = 4300;
constexpr gid_t guests = 4303; // the group of the guest, the visitor and the insider
constexpr gid_t auditors = 4310;

const Person root{"root", 0, 0, {}};
const Person archivist{"archivist", 4201, 4301, {office}};
const Person clerk{"clerk", 4202, 4302, {office}}; // in office through a group not its own
const Person visitor{"visitor", 4203, guests, {}};
const Person partner{"partner", 4204, office, {}}; // in office as its own group
const Person auditor{"auditor", 4205, 4305, {auditors}};
const Person guest{"guest", 4206, guests, {}}; // named in the ACLs that name a user
const Person insider{"insider", 4208, guests, {office}};
const Person stranger{"stranger", 4209, 4309, {}}; // in none of the groups named anywhere
const Person* const people[] = {&archivist, &clerk, &visitor, &partner, &auditor, &guest, &insider, &stranger};

// The user database of these people, as /etc/passwd and /etc/group lay it out.
QByteArray passwdFile()
{
    QByteArray lines = "root:x:0:0::/root:/bin/sh\n";
    for (const Person* person : people) {
        lines += QByteArray(person->name) + ":x:" + QByteArray::number(person->uid) + ':' + QByteArray::number(person->group)
                 + "::/:/bin/false\n";
    }
    return lines;
}

QByteArray groupFile()
{
    QByteArray lines = "root:x:0:\n";
    for (const gid_t group : {office, gid_t(4301), gid_t(4302), guests, gid_t(4305), gid_t(4309), auditors}) {
        QByteArrayList members;
        for (const Person* person : people) {
            if (person->others.contains(group)) {
                members.append(person->name);
            }
        }
        lines += "g" + QByteArray::number(group) + ":x:" + QByteArray::number(group) + ':' + members.join(',') + '\n';
    }
    return lines;
}

// Runs `work` in a child process; its exit status, or -1 where it did not exit.
int inChild(const std::function<int()>& work)
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(work());
    }
    int status = -1;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Makes the calling process `person`, a member of `groups` besides its own group (root stays root).
bool become(const Person& person, const QList<gid_t>& groups)
{
    return person.uid == 0
           || (::setgroups(std::size_t(groups.size()), groups.data()) == 0
               && ::setresgid(person.group, person.group, person.group) == 0
               && ::setresuid(person.uid, person.uid, person.uid) == 0);
}

// Puts the tests' user database in place of the system's, for the calling process alone: a private
// mount namespace, in which the files of `folder` are bound over /etc/passwd and /etc/group.
bool useTestDatabase(const QTemporaryDir& folder)
{
    const QByteArray passwd = QFile::encodeName(folder.filePath(QStringLiteral("passwd")));
    const QByteArray group = QFile::encodeName(folder.filePath(QStringLiteral("group")));
    return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
           && ::mount(passwd.constData(), "/etc/passwd", nullptr, MS_BIND, nullptr) == 0
           && ::mount(group.constData(), "/etc/group", nullptr, MS_BIND, nullptr) == 0;
}

// What a person may open a file for, as the system answers the opens.
enum Opens { Reading = 1, Writing = 2, ReadingAndWriting = 4 };

int opensOf(const Person& person, const QByteArray& path)
{
    return inChild([&] {
        if (!become(person, person.others)) {
            return 255;
        }
        int opens = 0;
        for (const auto& [flags, open] : {std::pair{O_RDONLY, Reading}, {O_WRONLY, Writing}, {O_RDWR, ReadingAndWriting}}) {
            const int fd = ::open(path.constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                opens |= open;
                ::close(fd);
            }
        }
        return opens;
    });
}

QByteArray opensText(int opens)
{
    QByteArrayList names;
    for (const auto& [open, name] : {std::pair{Reading, "read"}, {Writing, "write"}, {ReadingAndWriting, "read-write"}}) {
        if ((opens & open) != 0) {
            names.append(name);
        }
    }
    return names.isEmpty() ? QByteArray("nothing") : names.join('+');
}

// An archive of the archivist and the group office at `path` with `mode` and, where given, the
// access ACL `acl`, open for reading: `error` is 0, or the errno of a step that failed (ENOTSUP or
// EOPNOTSUPP: a file system without ACLs).
struct Archive {
    int error = 0;
    int fd = -1;
    struct stat status {};

    Archive(const QByteArray& path, mode_t mode, const QByteArray& acl)
    {
        QFile::remove(QFile::decodeName(path));
        TestFiles::write(QFile::decodeName(path), "records");
        if (::chown(path.constData(), archivist.uid, office) != 0 || ::chmod(path.constData(), mode) != 0) {
            error = errno;
        } else if (!acl.isEmpty()) {
            error = TestFiles::setAccessAcl(QFile::decodeName(path), acl);
        }
        fd = error == 0 ? ::open(path.constData(), O_RDONLY | O_CLOEXEC) : -1;
        if (error == 0 && (fd < 0 || ::fstat(fd, &status) != 0)) {
            error = errno;
        }
    }
    ~Archive()
    {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    bool withoutAcls() const { return error == ENOTSUP || error == EOPNOTSUPP; }
};

const char* const needsRoot = "needs root, to give files owners and to act as the users of a user database of its own";

} // namespace

class TestFileAccess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void mayWrite_data();
    void mayWrite();
    void adoptAccess_data();
    void adoptAccess();
    void checkedWriteKeepsTheAcl_data();
    void checkedWriteKeepsTheAcl();

private:
    QTemporaryDir m_database;
    QTemporaryDir m_folder;
    QByteArray archivePath() const { return QFile::encodeName(m_folder.filePath(QStringLiteral("2026.sca"))); }
};

Q_DECLARE_METATYPE(const Person*)

void TestFileAccess::initTestCase()
{
    QVERIFY(m_database.isValid() && m_folder.isValid());
    TestFiles::write(m_database.filePath(QStringLiteral("passwd")), passwdFile());
    TestFiles::write(m_database.filePath(QStringLiteral("group")), groupFile());
    QCOMPARE(::chmod(QFile::encodeName(m_folder.path()).constData(), 0777), 0);
}

void TestFileAccess::mayWrite_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("acl");
    QTest::addColumn<const Person*>("user");
    QTest::addColumn<bool>("itself");          // the user's own process asks, else another user's
    QTest::addColumn<QList<gid_t>>("session"); // the groups that process runs with besides its own
    QTest::addColumn<bool>("writer");

    const bool database = false;
    const QList<gid_t> none;
    QTest::newRow("the owner") << 0644 << QByteArray() << &archivist << database << none << true;
    QTest::newRow("the owner, whose class may not write where its group may") << 0464 << QByteArray() << &archivist
                                                                               << database << none << false;
    QTest::newRow("root, where nobody may write") << 0444 << QByteArray() << &root << database << none << true;
    QTest::newRow("a member by its own group") << 0664 << QByteArray() << &partner << database << none << true;
    QTest::newRow("a member through another of its groups") << 0664 << QByteArray() << &clerk << database << none << true;
    QTest::newRow("a member through another of its groups, which may only read") << 0644 << QByteArray() << &clerk
                                                                                  << database << none << false;
    // The group class comes before other: a member whose group may not write is refused even where
    // all others may.
    QTest::newRow("a member whose group may not write where all others may") << 0646 << QByteArray() << &clerk
                                                                             << database << none << false;
    QTest::newRow("a member by its own group, which may not write where all others may")
        << 0646 << QByteArray() << &partner << database << none << false;
    QTest::newRow("no member, where all others may write") << 0646 << QByteArray() << &visitor << database << none << true;
    QTest::newRow("no member, where only the group may write") << 0664 << QByteArray() << &visitor << database << none << false;

    QTest::newRow("a user the ACL lets write") << 0600 << QByteArray("u::rw-,u:4206:rw-,g::---,m::rw-,o::---") << &guest
                                               << database << none << true;
    QTest::newRow("a user the ACL lets write, but for its mask") << 0600 << QByteArray("u::rw-,u:4206:rw-,g::r--,m::r--,o::---")
                                                                 << &guest << database << none << false;
    QTest::newRow("a user the ACL lets only read, in a group that may write")
        << 0600 << QByteArray("u::rw-,u:4202:r--,g::rw-,m::rw-,o::---") << &clerk << database << none << false;
    // The group bits show the mask, rw: they do not say what the group may do.
    QTest::newRow("a member whom the ACL lets only read, under a mask that may write")
        << 0640 << QByteArray("u::rw-,u:4206:rw-,g::r--,m::rw-,o::---") << &clerk << database << none << false;
    QTest::newRow("a member of a named group that may write") << 0640 << QByteArray("u::rw-,g::r--,g:4310:rw-,m::rw-,o::r--")
                                                              << &auditor << database << none << true;
    QTest::newRow("a member of a named group, but for the mask")
        << 0640 << QByteArray("u::rw-,g::r--,g:4310:rw-,m::r--,o::r--") << &auditor << database << none << false;
    QTest::newRow("a member of a named group that may only read, where all others may write")
        << 0640 << QByteArray("u::rw-,g::---,g:4310:r--,m::r--,o::rw-") << &auditor << database << none << false;
    QTest::newRow("a member of the owning group that may read and of a named group that may write")
        << 0640 << QByteArray("u::rw-,g::r--,g:4303:rw-,m::rw-,o::---") << &insider << database << none << true;
    QTest::newRow("no member of any group of the ACL, where all others may write")
        << 0640 << QByteArray("u::rw-,u:4206:r--,g::r--,m::r--,o::rw-") << &visitor << database << none << true;

    // Checking its own access, a process has the groups it runs with, which the session may have
    // given it beyond the database, or kept from it.
    QTest::newRow("a member by its session alone") << 0660 << QByteArray() << &visitor << true << QList<gid_t>{office} << true;
    QTest::newRow("a member of a named group by its session alone")
        << 0600 << QByteArray("u::rw-,g::---,g:4310:rw-,m::rw-,o::---") << &visitor << true << QList<gid_t>{auditors} << true;
    QTest::newRow("a member by the database, not by its session") << 0660 << QByteArray() << &clerk << true << none << false;
}

// Whether a user may write an archive, as the system decides: asked for another user, through the
// tests' own user database; asked by the user's own process, through the groups it runs with.
void TestFileAccess::mayWrite()
{
    QFETCH(int, mode);
    QFETCH(QByteArray, acl);
    QFETCH(const Person*, user);
    QFETCH(bool, itself);
    QFETCH(QList<gid_t>, session);
    QFETCH(bool, writer);
    if (::geteuid() != 0) {
        QSKIP(needsRoot);
    }
    const Archive archive(archivePath(), mode_t(mode), acl);
    if (archive.withoutAcls()) {
        QSKIP("the file system has no ACLs");
    }
    QCOMPARE(archive.error, 0);

    const int answer = inChild([&] {
        if (!useTestDatabase(m_database)) {
            return 254;
        }
        if (itself && !become(*user, session)) {
            return 255;
        }
        return FileAccess::mayWrite(user->uid, archive.fd, archive.status) ? 1 : 0;
    });
    if (answer == 254) {
        QSKIP("the system gives this process no mount namespace of its own, for the tests' user database");
    }
    QVERIFY2(answer == 0 || answer == 1, "the child could not take the user's groups");
    QCOMPARE(answer == 1, writer);
}

void TestFileAccess::adoptAccess_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("acl");
    QTest::addColumn<const Person*>("saver");

    struct Model {
        const char* name;
        int mode;
        QByteArray acl;
    };
    const Model models[] = {
        {"all may write", 0666, {}},
        {"the group may write", 0660, {}},
        {"the group may read", 0640, {}},
        {"all but the group may write", 0646, {}},
        {"no owner bits", 0066, {}},
        {"a named user may write", 0600, "u::rw-,u:4206:rw-,g::---,m::rw-,o::---"},
        {"a named user may write, the group read", 0640, "u::rw-,u:4206:rw-,g::r--,m::rw-,o::---"},
        {"a named group may write but for the mask, all may write", 0666, "u::rw-,g::rw-,g:4310:rw-,m::r--,o::rw-"},
        {"the guests' group may write, the owning group read", 0640, "u::rw-,g::r--,g:4303:rw-,m::rw-,o::---"},
    };
    // The archivist and the clerk may give the group, the guest neither the owner nor the group.
    for (const Model& model : models) {
        for (const Person* saver : {&root, &archivist, &clerk, &guest}) {
            QTest::addRow("%s, saved by %s", model.name, saver->name) << model.mode << model.acl << saver;
        }
    }
}

// A file made beside an archive and given the archive's access: every person may do no more with it
// than with the archive, and whoever may read and write the archive may open it for both. Only
// where this user cannot give the file the archive's group and the archive's groups have less than
// all others may a member of this user's group lose writing: giving it would give a member of both
// groups more than the archive does.
void TestFileAccess::adoptAccess()
{
    QFETCH(int, mode);
    QFETCH(QByteArray, acl);
    QFETCH(const Person*, saver);
    if (::geteuid() != 0) {
        QSKIP(needsRoot);
    }
    const QByteArray path = archivePath();
    const QByteArray made = path + ".journal";
    QFile::remove(QFile::decodeName(made));
    const Archive archive(path, mode_t(mode), acl);
    if (archive.withoutAcls()) {
        QSKIP("the file system has no ACLs");
    }
    QCOMPARE(archive.error, 0);

    const int adopted = inChild([&] {
        int fd = -1;
        if (!become(*saver, saver->others) || FileCalls::create(made, O_WRONLY, 0600, fd) != 0) {
            return 255;
        }
        return FileAccess::adoptAccess(fd, made, archive.fd, archive.status, 0);
    });
    QCOMPARE(adopted, 0);

    struct stat given {};
    QCOMPARE(::stat(made.constData(), &given), 0);
    const bool groupGiven = given.st_gid == office;
    const int others = opensOf(stranger, path);
    const bool groupsBelowOthers = (others & ~opensOf(partner, path)) != 0 || (others & ~opensOf(auditor, path)) != 0;
    for (const Person* person : people) {
        const int onArchive = opensOf(*person, path);
        const int onFile = opensOf(*person, made);
        QVERIFY(onArchive >= 0 && onArchive < 255 && onFile >= 0 && onFile < 255);
        const QByteArray opens = QByteArray(person->name) + " may open the archive for " + opensText(onArchive)
                                 + ", the new file for " + opensText(onFile) + " (" + TestFiles::accessAcl(QFile::decodeName(made)) + ')';
        QVERIFY2((onFile & ~onArchive) == 0, opens.constData());
        const bool inTheSaversGroupAlone = person->group == given.st_gid && !person->others.contains(office);
        if (groupGiven || !inTheSaversGroupAlone || !groupsBelowOthers) {
            QVERIFY2((onArchive & ReadingAndWriting) == 0 || (onFile & ReadingAndWriting) != 0, opens.constData());
        }
    }
}

void TestFileAccess::checkedWriteKeepsTheAcl_data()
{
    QTest::addColumn<QByteArray>("acl");
    QTest::addColumn<QByteArray>("kept");
    QTest::newRow("a named user") << QByteArray("u::rw-,u:4206:rw-,g::r--,m::rw-,o::---")
                                  << QByteArray("u::rw-,u:4206:rw-,g::r--,m::rw-,o::---");
    // Each entry keeps what the mask let it have, and no more.
    QTest::newRow("a named group under a mask") << QByteArray("u::rw-,g::rw-,g:4310:rw-,m::r--,o::r--")
                                                << QByteArray("u::rw-,g::r--,g:4310:r--,m::r--,o::r--");
}

// A file replaced by the checked write keeps the access ACL of the file it replaces: its new bytes
// are for the same users as the earlier ones.
void TestFileAccess::checkedWriteKeepsTheAcl()
{
    QFETCH(QByteArray, acl);
    QFETCH(QByteArray, kept);
    const QString target = m_folder.filePath(QStringLiteral("Clienti.txt"));
    QFile::remove(target);
    TestFiles::write(target, "earlier");
    const int set = TestFiles::setAccessAcl(target, acl);
    if (set == ENOTSUP || set == EOPNOTSUPP) {
        QSKIP("the file system has no ACLs");
    }
    QCOMPARE(set, 0);
    QCOMPARE(writeFileChecked(target, "new"), CheckedWriteResult::Written);
    QCOMPARE(TestFiles::read(target), QByteArray("new"));
    QCOMPARE(TestFiles::accessAcl(target), kept);
}

QTEST_GUILESS_MAIN(TestFileAccess)
#include "tst_fileaccess.moc"
