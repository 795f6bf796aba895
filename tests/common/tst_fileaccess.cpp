#include "common/core/checkedwrite.h"
#include "common/core/fileaccess.h"
#include "common/core/fileopseam.h"
#include "support/files.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <optional>
#include <type_traits>
#include <utility>

#include <acl/libacl.h>
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/acl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

// No expected permission is written here by hand: what a person may do with a file is what the
// system lets a child process do that has become that person.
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
// The seasonal worker is in 40 groups besides its own, season1 to season40: season35 lies past the
// 32 places that a first look-up of a user's groups is often given.
constexpr gid_t firstSeason = 4401;
constexpr int seasons = 40;

QList<gid_t> seasonGroups()
{
    QList<gid_t> groups;
    for (int season = 0; season < seasons; ++season) {
        groups.append(firstSeason + gid_t(season));
    }
    return groups;
}

const Person root{"root", 0, 0, {}};
const Person archivist{"archivist", 4201, 4301, {office}};
const Person clerk{"clerk", 4202, 4302, {office}}; // in office through a group not its own
const Person visitor{"visitor", 4203, guests, {}};
const Person partner{"partner", 4204, office, {}}; // in office as its own group
const Person auditor{"auditor", 4205, 4305, {auditors}};
const Person guest{"guest", 4206, guests, {}};    // named in the ACLs that name a user
const Person intern{"intern", 4207, 4307, {}};    // kept out by an entry, named by folders' default ACLs
const Person insider{"insider", 4208, guests, {office}};
const Person stranger{"stranger", 4209, 4309, {}}; // in none of the groups named anywhere
const Person seasonal{"seasonal", 4210, 4311, seasonGroups()};
const Person* const people[] = {&archivist, &clerk,   &visitor,  &partner,  &auditor,
                                 &guest,     &intern,  &insider,  &stranger, &seasonal};
constexpr int peopleCount = int(std::size(people));

// A user id that the tests' database does not list, in whichever groups a session may give it.
constexpr uid_t outsiderId = 4990;

// The user this test runs as, with the groups it runs with: the one person a run by an ordinary
// user can act as.
const Person& runner()
{
    static const Person self = [] {
        QList<gid_t> groups(std::max(::getgroups(0, nullptr), 0));
        groups.resize(std::max(::getgroups(int(groups.size()), groups.data()), 0));
        return Person{"the test's own user", ::geteuid(), ::getegid(), groups};
    }();
    return self;
}

// The group of the files a person owns here: office for the archivist's, the person's own otherwise.
gid_t groupOfFilesOf(const Person& owner)
{
    return &owner == &archivist ? office : owner.group;
}

bool isMember(const Person& person, gid_t group)
{
    return person.group == group || person.others.contains(group);
}

QByteArray groupName(gid_t group)
{
    if (group == office) {
        return "office";
    }
    if (group == guests) {
        return "guests";
    }
    if (group == auditors) {
        return "auditors";
    }
    if (group >= firstSeason && group < firstSeason + seasons) {
        return "season" + QByteArray::number(group - firstSeason + 1);
    }
    for (const Person* person : people) {
        if (person->group == group) {
            return person->name;
        }
    }
    return "g" + QByteArray::number(group);
}

QList<gid_t> databaseGroups()
{
    QList<gid_t> groups;
    for (const Person* person : people) {
        for (const gid_t group : QList<gid_t>{person->group} + person->others) {
            if (!groups.contains(group)) {
                groups.append(group);
            }
        }
    }
    return groups;
}

// The user database of these people, as /etc/passwd and /etc/group lay it out, and a name service
// that reads those files alone.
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
    for (const gid_t group : databaseGroups()) {
        QByteArrayList members;
        for (const Person* person : people) {
            if (person->others.contains(group)) {
                members.append(person->name);
            }
        }
        lines += groupName(group) + ":x:" + QByteArray::number(group) + ':' + members.join(',') + '\n';
    }
    return lines;
}

const QByteArray nsswitchFile = "passwd: files\ngroup: files\n";

// The ACL `text` ("u::rw-,u:guest:rw-,g:office:r--,...") with the names of the tests' people and
// groups as their ids, so that it reads the same with or without the tests' database in place.
QByteArray numericAcl(const QByteArray& text)
{
    QByteArrayList entries = text.split(',');
    for (QByteArray& entry : entries) {
        QByteArrayList parts = entry.split(':');
        if (parts.size() < 3 || parts.at(parts.size() - 2).isEmpty()) {
            continue;
        }
        const QByteArray tag = parts.at(parts.size() - 3);
        QByteArray& qualifier = parts[parts.size() - 2];
        for (const Person* person : people) {
            if (tag == "u" && qualifier == person->name) {
                qualifier = QByteArray::number(person->uid);
            }
        }
        for (const gid_t group : databaseGroups()) {
            if (tag == "g" && qualifier == groupName(group)) {
                qualifier = QByteArray::number(group);
            }
        }
        entry = parts.join(':');
    }
    return entries.join(',');
}

// The ids that the entries of the ACL `text` with `tag` name: "u" the users, "g" the groups.
template <typename Id>
QList<Id> namedIds(const QByteArray& text, const QByteArray& tag)
{
    QList<Id> ids;
    for (const QByteArray& entry : numericAcl(text).split(',')) {
        const QByteArrayList parts = entry.split(':');
        if (parts.size() == 3 && parts.at(0) == tag && !parts.at(1).isEmpty()) {
            ids.append(Id(parts.at(1).toUInt()));
        }
    }
    return ids;
}

QList<uid_t> namedUsers(const QByteArray& text)
{
    return namedIds<uid_t>(text, "u");
}

QList<gid_t> namedGroups(const QByteArray& text)
{
    return namedIds<gid_t>(text, "g");
}

// Runs `work` in a child process and hands back what it returned, or nothing where the child did
// not finish.
template <typename Work>
auto inChild(const Work& work) -> std::optional<decltype(work())>
{
    using Result = decltype(work());
    static_assert(std::is_trivially_copyable_v<Result>);
    int ends[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        return std::nullopt;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        const Result result = work();
        ::_exit(::write(ends[1], &result, sizeof result) == ssize_t(sizeof result) ? 0 : 1);
    }
    ::close(ends[1]);
    Result result{};
    std::size_t received = 0;
    ssize_t got = 0;
    while (child > 0 && received < sizeof result
           && (got = ::read(ends[0], reinterpret_cast<char*>(&result) + received, sizeof result - received)) != 0) {
        if (got < 0 && errno != EINTR) {
            break;
        }
        received += std::size_t(std::max<ssize_t>(got, 0));
    }
    ::close(ends[0]);
    int status = -1;
    const bool finished =
        child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return finished && received == sizeof result ? std::optional(result) : std::nullopt;
}

// Makes the calling process `person`, a member of `groups` besides its own group, as a login does.
// A process that already runs as that user stays as it is, with the groups it has.
bool become(const Person& person, const QList<gid_t>& groups)
{
    return person.uid == ::geteuid()
           || (::setgroups(std::size_t(groups.size()), groups.data()) == 0
               && ::setresgid(person.group, person.group, person.group) == 0
               && ::setresuid(person.uid, person.uid, person.uid) == 0);
}

// What the system lets a person do with a file: the opens it grants, and whether the person may
// set the file's permissions (to what they are), as its owner and root may: one who may, may give
// itself every open at will.
enum Right { Reading = 1, Writing = 2, ReadingAndWriting = 4, ChangingAccess = 8 };

// Asks the system, in a child process that becomes `person` with `groups`; -1 where it could not.
int rightsOf(const Person& person, const QList<gid_t>& groups, const QByteArray& path)
{
    return inChild([&] {
               if (!become(person, groups)) {
                   return -1;
               }
               int rights = 0;
               for (const auto& [flags, right] :
                    {std::pair{O_RDONLY, Reading}, {O_WRONLY, Writing}, {O_RDWR, ReadingAndWriting}}) {
                   const int fd = ::open(path.constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
                   if (fd >= 0) {
                       rights |= right;
                       ::close(fd);
                   }
               }
               struct stat status {};
               if (::lstat(path.constData(), &status) == 0 && ::chmod(path.constData(), status.st_mode & 07777) == 0) {
                   rights |= ChangingAccess;
               }
               return rights;
           })
        .value_or(-1);
}

int rightsOf(const Person& person, const QByteArray& path)
{
    return rightsOf(person, person.others, path);
}

// The opens that `rights` allow, the owner's counted as all three.
int opensAllowed(int rights)
{
    return (rights & ChangingAccess) != 0 ? Reading | Writing | ReadingAndWriting : rights & ~ChangingAccess;
}

bool writes(int rights)
{
    return (opensAllowed(rights) & Writing) != 0;
}

QByteArray rightsText(int rights)
{
    if (rights < 0) {
        return "(not asked)";
    }
    QByteArrayList names;
    for (const auto& [right, name] :
         {std::pair{Reading, "read"}, {Writing, "write"}, {ReadingAndWriting, "read-write"}, {ChangingAccess, "chmod"}}) {
        if ((rights & right) != 0) {
            names.append(name);
        }
    }
    return names.isEmpty() ? QByteArray("nothing") : names.join('+');
}

// Makes anew at `path` a file of `owner` and `group` with a few bytes, `mode` and, where given, the
// access ACL `acl` (with names, as numericAcl reads them): 0, or the errno of the step that failed
// (ENOTSUP or EOPNOTSUPP: a file system without ACLs).
int lay(const QByteArray& path, uid_t owner, gid_t group, mode_t mode, const QByteArray& acl)
{
    ::unlink(path.constData());
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        return errno;
    }
    const bool made = ::write(fd, "records", 7) == 7 && ::fchown(fd, owner, group) == 0 && ::fchmod(fd, mode) == 0;
    const int error = made ? 0 : errno;
    ::close(fd);
    return error != 0 || acl.isEmpty() ? error : TestFiles::setAccessAcl(QFile::decodeName(path), numericAcl(acl));
}

int layArchive(const QByteArray& path, mode_t mode, const QByteArray& acl)
{
    return lay(path, archivist.uid, office, mode, acl);
}

int setDefaultAcl(const QByteArray& folder, const QByteArray& acl)
{
    const acl_t entries = ::acl_from_text(numericAcl(acl).constData());
    if (entries == nullptr) {
        return EINVAL;
    }
    const int error = ::acl_set_file(folder.constData(), ACL_TYPE_DEFAULT, entries) == 0 ? 0 : errno;
    ::acl_free(entries);
    return error;
}

bool withoutAcls(int error)
{
    return error == ENOTSUP || error == EOPNOTSUPP;
}

// How the user database answers, in a process that puts the tests' own in place of the system's.
enum class Database {
    Answering,
    // A socket is bound over /etc/passwd or /etc/group: the name service cannot open it and says so
    // (getpwuid_r and getgrgid_r return ENXIO), as a database that does not answer does. A source
    // in nsswitch.conf that cannot be loaded would not do: glibc then says "no such user".
    PasswdSilent,
    GroupSilent,
};

// Puts the tests' user database in `folder` in place of the system's, for the calling process and
// its children alone: a private mount namespace in which its files are bound over /etc/passwd,
// /etc/group and /etc/nsswitch.conf.
bool useTestDatabase(const QByteArray& folder, Database database)
{
    const auto bind = [&folder](const char* file, const char* over) {
        return ::mount((folder + '/' + file).constData(), over, nullptr, MS_BIND, nullptr) == 0;
    };
    return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
           && bind(database == Database::PasswdSilent ? "silent" : "passwd", "/etc/passwd")
           && bind(database == Database::GroupSilent ? "silent" : "group", "/etc/group")
           && bind("nsswitch.conf", "/etc/nsswitch.conf");
}

// Where a child's work stopped, with its errno, for the failure messages.
enum Step { Done, NoNamespace, NotBecome, Laying, Opening, Creating, Linking, Asking };

QByteArray stepText(int step, int error)
{
    static const char* const names[] = {"done", "no mount namespace of its own", "could not become the user", "laying a file",
                                        "opening a file", "creating the journal", "linking a second name", "asking the system"};
    return QByteArray(names[std::clamp(step, 0, int(std::size(names)) - 1)]) + " (" + std::strerror(error) + ')';
}

// Opens the archive as a writer that has it open to write it; the owner of an archive whose owner
// class may not write looks at it only (O_PATH), as it may give itself the right.
int openAsWriter(const QByteArray& archive)
{
    const int fd = ::open(archive.constData(), O_RDWR | O_CLOEXEC);
    return fd >= 0 ? fd : ::open(archive.constData(), O_PATH | O_CLOEXEC);
}

// Whether `judge`, a writer of the archive, finds the file at `journal` fit to apply as its journal,
// looked at through O_PATH as one found under the journal's name is; -1 where it could not judge.
int judgedFitToApply(const Person& judge, const QByteArray& archive, const QByteArray& journal)
{
    return inChild([&] {
               if (!become(judge, judge.others)) {
                   return -1;
               }
               const int archiveFd = openAsWriter(archive);
               const int fd = ::open(journal.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
               struct stat archiveStatus {};
               struct stat status {};
               if (archiveFd < 0 || fd < 0 || ::fstat(archiveFd, &archiveStatus) != 0 || ::fstat(fd, &status) != 0) {
                   return -1;
               }
               return FileAccess::mayApplyAsJournal(fd, status, archiveFd, archiveStatus) ? 1 : 0;
           })
        .value_or(-1);
}

const char* const needsRoot = "needs root, to give files owners and to act as the users of a user database of its own";

// A folder of the new files (the journal and the checked write's), where it differs from the
// archive's: the mode and default ACL it is given after its files are laid, or a file system
// without ACLs mounted over it.
struct FolderKind {
    const char* name;
    mode_t mode;
    const char* defaultAcl;
    bool withoutAcls;
};

const FolderKind folderKinds[] = {
    {"a plain folder", 0777, nullptr, false},
    {"a sticky folder", 01777, nullptr, false},
    {"a folder whose default ACL names others", 0777, "u::rwx,u:intern:rw-,g::r-x,g:guests:rwx,m::rwx,o::r-x", false},
    {"a sticky folder whose default ACL names others", 01777, "u::rwx,u:intern:rw-,g::r-x,g:guests:rwx,m::rwx,o::r-x", false},
    {"a folder without ACLs", 0777, nullptr, true},
};

// What a save as one user, and the system asked afterwards, saw in one row.
struct Save {
    int step = Done;
    int error = 0;
    int saverOnArchive = -1;
    int saverOnTarget = -1;
    // What each person may do with the archive, the new journal, the checked write's target before
    // and after its replacement.
    int onArchive[peopleCount]{};
    int onJournal[peopleCount]{};
    int onTarget[peopleCount]{};
    int onReplaced[peopleCount]{};
    // The saver's own: adoptAccess's answer and its process's judgement of the journal; whether the
    // system lets it rename a file of its own over a twin of the target, and the checked write.
    int adopted = -1;
    bool within = false;
    bool applies = false;
    bool mayReplace = false;
    int written = -1;
    gid_t journalGroup = 0;
    gid_t replacedGroup = 0;
    // Another writer of the archive, which judges the journal in its own process.
    int otherJudge = -1;
    int otherApplies = -1;
    char journalAccess[256]{};
    char replacedAccess[256]{};
};

// The access of the file at `path` for the failure messages: its ACL, or its mode where it has none.
void copyAccess(char (&into)[256], const QByteArray& path)
{
    QByteArray access = TestFiles::accessAcl(QFile::decodeName(path));
    struct stat status {};
    if (access.isEmpty() && ::stat(path.constData(), &status) == 0) {
        access = "mode " + QByteArray::number(status.st_mode & 07777, 8);
    }
    std::strncpy(into, access.constData(), sizeof into - 1);
}

int indexOf(const Person& person)
{
    for (int index = 0; index < peopleCount; ++index) {
        if (people[index] == &person) {
            return index;
        }
    }
    return -1;
}

// Whether `person` is a member of a group of an archive (the archivist's, of office) with the ACL
// `acl`, and whether it meets the archive only as one of all others.
bool inArchiveGroups(const Person& person, const QByteArray& acl)
{
    const QList<gid_t> named = namedGroups(acl);
    return isMember(person, office)
           || std::any_of(named.begin(), named.end(), [&person](gid_t id) { return isMember(person, id); });
}

bool amongAllOthers(const Person& person, const QByteArray& acl)
{
    return person.uid != archivist.uid && !namedUsers(acl).contains(person.uid) && !inArchiveGroups(person, acl);
}

// What is wrong with a new file that people may open as `onNew` where they may open the file it was
// made after as `onModel`, or nothing. Nobody may do more with it; whoever may read and write the
// model may read and write it, unless the file lives where there are no ACLs, or this is the loss
// that the new file's own group may bring: where that is not the model's group and the model's
// groups may do less than all others, a member of it who writes the model only as one of all others
// may lose writing, as giving that group all that the others may would give a member of it and of
// one of the model's groups more than the model does. A replacement by the checked write keeps for
// the replaced file's owner only what its owner class let it open, not the right to give itself more.
struct NewFile {
    const char* what;
    const int (&onNew)[peopleCount];
    gid_t group;
    const char* access;
    bool ownerKeepsItsClass;
};

QByteArray newFileFault(const int (&onModel)[peopleCount], const QByteArray& modelAcl, const NewFile& made,
                        bool withoutAcls)
{
    const int others = opensAllowed(onModel[indexOf(stranger)]);
    bool groupsBelowOthers = false;
    for (int index = 0; index < peopleCount; ++index) {
        const Person& person = *people[index];
        if (person.uid != archivist.uid && !namedUsers(modelAcl).contains(person.uid) && inArchiveGroups(person, modelAcl)) {
            groupsBelowOthers = groupsBelowOthers || (others & ~opensAllowed(onModel[index])) != 0;
        }
    }
    for (int index = 0; index < peopleCount; ++index) {
        const Person& person = *people[index];
        const int onNew = made.onNew[index];
        const QByteArray seen = QByteArray(person.name) + " may open the model for " + rightsText(onModel[index]) + ", the "
                                + made.what + " for " + rightsText(onNew) + " (its " + made.access + ", its group "
                                + groupName(made.group) + ')';
        if (onModel[index] < 0 || onNew < 0) {
            return "the system was not asked: " + seen;
        }
        if ((opensAllowed(onNew) & ~opensAllowed(onModel[index])) != 0) {
            return "more than with the model: " + seen;
        }
        const int heldOnModel = made.ownerKeepsItsClass ? onModel[index] & ~ChangingAccess : opensAllowed(onModel[index]);
        const bool mayLoseWriting =
            made.group != office && groupsBelowOthers && isMember(person, made.group) && amongAllOthers(person, modelAcl);
        if (!withoutAcls && !mayLoseWriting && (heldOnModel & ReadingAndWriting) != 0
            && (opensAllowed(onNew) & ReadingAndWriting) == 0) {
            return "lost reading and writing: " + seen;
        }
    }
    return {};
}

// What a judge of a journal saw in one row, and what the system answered: the first person who may
// write the journal but not the archive, owner counted on both.
struct Judgement {
    int step = Done;
    int error = 0;
    int applies = -1;
    char offender[160]{};
};

} // namespace

class TestFileAccess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void mayWrite_data();
    void mayWrite();
    void newFilesNeverWider_data();
    void newFilesNeverWider();
    void judgeAgreesWithTheSystem_data();
    void judgeAgreesWithTheSystem();

private:
    QTemporaryDir m_database;
    QTemporaryDir m_root;
    int m_rows = 0;
    QByteArray databaseFolder() const { return QFile::encodeName(m_database.path()); }
    QByteArray freshFolder();
};

Q_DECLARE_METATYPE(const Person*)

// How a user's groups come where mayWrite judges it.
enum class Groups {
    // From the tests' user database: another user's, judged by a process of root's.
    Database,
    // The session's: the user's own process judges itself, with the groups it runs with.
    Session,
    // The user database does not answer: the judgement is unknown.
    PasswdSilent,
    GroupSilent,
};
Q_DECLARE_METATYPE(Groups)

void TestFileAccess::initTestCase()
{
    QVERIFY(m_database.isValid() && m_root.isValid());
    TestFiles::write(m_database.filePath(QStringLiteral("passwd")), passwdFile());
    TestFiles::write(m_database.filePath(QStringLiteral("group")), groupFile());
    TestFiles::write(m_database.filePath(QStringLiteral("nsswitch.conf")), nsswitchFile);
    const QByteArray silent = QFile::encodeName(m_database.filePath(QStringLiteral("silent")));
    struct sockaddr_un address {};
    address.sun_family = AF_UNIX;
    QVERIFY(std::size_t(silent.size()) < sizeof address.sun_path);
    std::memcpy(address.sun_path, silent.constData(), std::size_t(silent.size()));
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    QVERIFY(socket >= 0);
    QCOMPARE(::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(socket);
    QCOMPARE(::chmod(databaseFolder().constData(), 0755), 0);
    QCOMPARE(::chmod(QFile::encodeName(m_root.path()).constData(), 0755), 0);
}

QByteArray TestFileAccess::freshFolder()
{
    const QByteArray folder = QFile::encodeName(m_root.filePath(QString::number(++m_rows)));
    if (::mkdir(folder.constData(), 0777) != 0 || ::chmod(folder.constData(), 0777) != 0) {
        return {};
    }
    return folder;
}

void TestFileAccess::mayWrite_data()
{
    QTest::addColumn<const Person*>("owner");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("acl");
    QTest::addColumn<const Person*>("user");
    QTest::addColumn<Groups>("groups");
    QTest::addColumn<QList<gid_t>>("session"); // the groups the user's process runs with, besides its own

    const auto row = [](const char* name, int mode, const QByteArray& acl, const Person* user) {
        QTest::newRow(name) << &archivist << mode << acl << user << Groups::Database << QList<gid_t>();
    };
    row("the owner, whose class may write", 0644, {}, &archivist);
    row("the owner, whose class may only read where its group may write", 0460, {}, &archivist);
    row("the owner, whose class may do nothing where all others may write", 0066, {}, &archivist);
    row("root, where nobody may write", 0444, {}, &root);
    row("a member by its own group", 0664, {}, &partner);
    row("a member through another of its groups", 0664, {}, &clerk);
    row("a member through another of its groups, which may only read", 0644, {}, &clerk);
    // The group class comes before other: a member whose group may not write is refused even where
    // all others may.
    row("a member whose group may not write where all others may", 0646, {}, &clerk);
    row("a member by its own group, which may not write where all others may", 0646, {}, &partner);
    row("no member, where all others may write", 0646, {}, &visitor);
    row("no member, where only the group may write", 0664, {}, &visitor);

    row("a user the ACL lets write", 0600, "u::rw-,u:guest:rw-,g::---,m::rw-,o::---", &guest);
    row("a user the ACL lets write, but for its mask", 0600, "u::rw-,u:guest:rw-,g::r--,m::r--,o::---", &guest);
    row("a user the ACL lets only read, in a group that may write", 0600, "u::rw-,u:clerk:r--,g::rw-,m::rw-,o::---", &clerk);
    // The group bits show the mask: they do not say what the owning group may do.
    row("a member whom the ACL lets only read, under a mask that may write", 0640, "u::rw-,u:guest:rw-,g::r--,m::rw-,o::---",
        &clerk);
    row("a member whose group's entry may write, under a mask that lets it only read, where all others may write", 0646,
        "u::rw-,g::rw-,m::r--,o::rw-", &clerk);
    row("a member of a named group that may write", 0640, "u::rw-,g::r--,g:auditors:rw-,m::rw-,o::r--", &auditor);
    row("a member of a named group, but for the mask", 0640, "u::rw-,g::r--,g:auditors:rw-,m::r--,o::r--", &auditor);
    row("a member of a named group that may only read, where all others may write", 0640,
        "u::rw-,g::---,g:auditors:r--,m::r--,o::rw-", &auditor);
    row("a member of the owning group that may read and of a named group that may write", 0640,
        "u::rw-,g::r--,g:guests:rw-,m::rw-,o::---", &insider);
    row("no member of any group of the ACL, where all others may write", 0640, "u::rw-,u:guest:r--,g::r--,m::r--,o::rw-",
        &visitor);
    row("the user an entry keeps out, where everybody else may write", 0666, "u::rw-,u:intern:---,g::rw-,m::rw-,o::rw-", &intern);
    row("one of all others beside an entry that keeps a user out", 0666, "u::rw-,u:intern:---,g::rw-,m::rw-,o::rw-", &stranger);
    // The system reads an ACL whose mask is empty by its permission bits alone: a named user is one
    // of all others there, and the group bits let the owning group nothing.
    row("a named user, under an empty mask, where all others may write", 0606, "u::rw-,u:guest:rw-,g::---,m::---,o::rw-", &guest);
    row("a member whose group's entry may write, under an empty mask", 0606, "u::rw-,u:guest:rw-,g::rw-,m::---,o::rw-", &partner);
    row("a named user, under an empty mask, where all others may only read", 0604, "u::rw-,u:guest:rw-,g::rw-,m::---,o::r--",
        &guest);
    row("a user whose 35th group the ACL lets write", 0644, "u::rw-,g::r--,g:season35:rw-,m::rw-,o::r--", &seasonal);
    row("a user whose 35th group the ACL lets only read, where all others may write", 0646,
        "u::rw-,g::r--,g:season35:r--,m::r--,o::rw-", &seasonal);

    // Judging itself, a process has the groups it runs with, which the session may have given it
    // beyond the database, or kept from it.
    const auto sessionRow = [](const char* name, int mode, const QByteArray& acl, const Person* user,
                               const QList<gid_t>& session) {
        QTest::newRow(name) << &archivist << mode << acl << user << Groups::Session << session;
    };
    sessionRow("a member by its own group, judging itself", 0664, {}, &partner, {});
    sessionRow("a member by its session alone", 0660, {}, &visitor, {office});
    sessionRow("a member of a named group by its session alone", 0600, "u::rw-,g::---,g:auditors:rw-,m::rw-,o::---", &visitor,
               {auditors});
    sessionRow("a member by the database, not by its session", 0660, {}, &clerk, {});
    sessionRow("a member by its session, whose group may not write where all others may", 0646, {}, &stranger, {office});
    sessionRow("a user in its session's 40 groups, whose 35th the ACL lets write", 0644,
               "u::rw-,g::r--,g:season35:rw-,m::rw-,o::r--", &seasonal, seasonGroups());

    // The test's own user over files of its own: the rows that a run by an ordinary user runs too.
    const Person* self = &runner();
    QTest::newRow("the test's own user, owner of a file its class may only read") << self << 0460 << QByteArray() << self
                                                                                   << Groups::Session << self->others;
    QTest::newRow("the test's own user, owner of a file with an ACL whose owner entry may do nothing")
        << self << 0066 << QByteArray("u::---,u:stranger:rw-,g::rw-,m::rw-,o::rw-") << self << Groups::Session << self->others;

    const auto silentRow = [](const char* name, int mode, const QByteArray& acl, const Person* user, Groups groups) {
        QTest::newRow(name) << &archivist << mode << acl << user << groups << QList<gid_t>();
    };
    silentRow("a member, where the user database does not answer", 0664, {}, &clerk, Groups::PasswdSilent);
    silentRow("a member of a named group, where the user database does not answer", 0640,
              "u::rw-,g::r--,g:auditors:rw-,m::rw-,o::r--", &auditor, Groups::PasswdSilent);
    silentRow("a member, where the group database does not answer", 0646, {}, &clerk, Groups::GroupSilent);
}

// Whether a user may write a file, as mayWrite judges it and as the system lets that user, asked in
// one child: for another user with the groups the tests' database lists, for a process of the
// user's own with the groups it runs with.
void TestFileAccess::mayWrite()
{
    QFETCH(const Person*, owner);
    QFETCH(int, mode);
    QFETCH(QByteArray, acl);
    QFETCH(const Person*, user);
    QFETCH(Groups, groups);
    QFETCH(QList<gid_t>, session);
    if (::geteuid() != 0 && (owner != &runner() || user != &runner())) {
        QSKIP(needsRoot);
    }
    const QByteArray folder = freshFolder();
    QVERIFY(!folder.isEmpty());
    const QByteArray path = folder + "/2026.sca";
    const int laid = lay(path, owner->uid, groupOfFilesOf(*owner), mode_t(mode), acl);
    if (withoutAcls(laid)) {
        QSKIP("the file system has no ACLs");
    }
    QCOMPARE(laid, 0);

    enum Judged { Refused, Granted, Unknown };
    struct Seen {
        int step = Done;
        int error = 0;
        int judged = -1;
        int rights = -1;
    };
    const std::optional<Seen> seen = inChild([&] {
        Seen seen;
        const bool ownProcess = groups == Groups::Session;
        const Database database = groups == Groups::PasswdSilent  ? Database::PasswdSilent
                                  : groups == Groups::GroupSilent ? Database::GroupSilent
                                                                  : Database::Answering;
        if (!ownProcess && !useTestDatabase(databaseFolder(), database)) {
            return Seen{NoNamespace, errno};
        }
        if (ownProcess && !become(*user, session)) {
            return Seen{NotBecome, errno};
        }
        // The user's own process may not be let read the file: it looks at it through O_PATH.
        const int fd = ::open(path.constData(), (ownProcess ? O_PATH : O_RDONLY) | O_NOFOLLOW | O_CLOEXEC);
        struct stat status {};
        if (fd < 0 || ::fstat(fd, &status) != 0) {
            return Seen{Opening, errno};
        }
        const std::optional<bool> may = FileAccess::mayWrite(user->uid, fd, status);
        seen.judged = !may ? Unknown : *may ? Granted : Refused;
        seen.rights = rightsOf(*user, ownProcess ? session : user->others, path);
        return seen;
    });
    QVERIFY2(seen, "the child did not finish");
    QVERIFY2(seen->step == Done, stepText(seen->step, seen->error).constData());
    QVERIFY2(seen->rights >= 0, "the system could not be asked as the user");
    static const char* const judgedNames[] = {"may not write", "may write", "nothing (unknown)"};
    const QByteArray told = "the system lets " + QByteArray(user->name) + ' ' + rightsText(seen->rights) + "; mayWrite says "
                            + judgedNames[std::clamp(seen->judged, 0, 2)] + " (ACL "
                            + TestFiles::accessAcl(QFile::decodeName(path)) + ')';
    if (groups == Groups::PasswdSilent || groups == Groups::GroupSilent) {
        QVERIFY2(seen->judged == Unknown, told.constData());
    } else {
        QVERIFY2(seen->judged == (writes(seen->rights) ? Granted : Refused), told.constData());
    }
}

void TestFileAccess::newFilesNeverWider_data()
{
    QTest::addColumn<int>("folder");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("acl");
    QTest::addColumn<const Person*>("saver");

    struct Model {
        const char* name;
        int mode;
        QByteArray acl;
        QList<const Person*> savers;
    };
    // Saved by root, which gives the owner and the group, by the archivist, and by those of a member
    // of its group (which gives the group) and a user who can give neither that may write it.
    const Model models[] = {
        {"an archive its group may write", 0660, {}, {&root, &archivist, &clerk}},
        {"an archive all may write", 0666, {}, {&root, &archivist, &clerk, &guest}},
        {"an archive all but its group may write", 0646, {}, {&root, &archivist, &guest}},
        {"an archive whose owner class may only read, its group write", 0460, {}, {&root, &archivist, &clerk}},
        {"an archive whose owner class may do nothing, all others write", 0066, {}, {&root, &archivist, &clerk, &guest}},
        {"an archive with named users and groups", 0660,
         "u::rw-,u:guest:rw-,u:visitor:r--,g::rw-,g:auditors:rw-,g:guests:r--,m::rw-,o::---",
         {&root, &archivist, &clerk, &guest}},
        {"an archive with an entry that keeps one user out", 0666, "u::rw-,u:intern:---,g::---,m::rw-,o::rw-",
         {&root, &archivist, &guest}},
        {"an archive whose mask is wider than its entries", 0670, "u::rw-,u:guest:r--,g::r--,g:auditors:rw-,m::rwx,o::---",
         {&root, &archivist, &auditor}},
        {"an archive whose mask is empty", 0606, "u::rw-,u:guest:rw-,g::---,m::---,o::rw-", {&root, &archivist, &guest}},
    };
    for (int folder = 0; folder < int(std::size(folderKinds)); ++folder) {
        for (const Model& model : models) {
            for (const Person* saver : model.savers) {
                QTest::addRow("%s, saved by %s, in %s", model.name, saver->name, folderKinds[folder].name)
                    << folder << model.mode << model.acl << saver;
            }
        }
    }
}

// A journal that a save makes beside an archive, and a file that the checked write puts in place of
// one with the archive's access: as the system answers every person afterwards, nobody may do more
// with them than with the file they were made after, and whoever may read and write that file may
// read and write them (newFileFault). The saver's own process finds its journal within the archive's
// access and fit to apply, and so does another writer of the archive. The new files are made in a
// folder whose default ACL would give them more, in a sticky one, and on a file system without ACLs.
void TestFileAccess::newFilesNeverWider()
{
    QFETCH(int, folder);
    QFETCH(int, mode);
    QFETCH(QByteArray, acl);
    QFETCH(const Person*, saver);
    if (::geteuid() != 0) {
        QSKIP(needsRoot);
    }
    const FolderKind& kind = folderKinds[folder];
    const QByteArray archiveFolder = freshFolder();
    const QByteArray saveFolder = kind.withoutAcls ? archiveFolder + "/without-acls" : archiveFolder;
    QVERIFY(!archiveFolder.isEmpty() && (!kind.withoutAcls || ::mkdir(saveFolder.constData(), 0777) == 0));
    const QByteArray archive = archiveFolder + "/2026.sca";
    const QByteArray journal = saveFolder + "/2026.sca.journal";
    const QByteArray target = saveFolder + "/Clienti.txt";
    const QByteArray twin = saveFolder + "/Fornitori.txt";

    const std::optional<Save> seen = inChild([&] {
        Save save;
        const auto failed = [&save](Step step) {
            save.step = step;
            save.error = errno;
            return save;
        };
        if (!useTestDatabase(databaseFolder(), Database::Answering)
            || (kind.withoutAcls && ::mount("none", saveFolder.constData(), "ramfs", 0, nullptr) != 0)) {
            return failed(NoNamespace);
        }
        // The files first, so that the folder's default ACL gives them nothing.
        const int laid = layArchive(archive, mode_t(mode), acl);
        const int targetLaid = layArchive(target, mode_t(mode), acl);
        const int twinLaid = layArchive(twin, mode_t(mode), acl);
        if (laid != 0 || (targetLaid != 0 && !(kind.withoutAcls && withoutAcls(targetLaid)))
            || (twinLaid != 0 && !(kind.withoutAcls && withoutAcls(twinLaid)))) {
            errno = laid != 0 ? laid : targetLaid != 0 ? targetLaid : twinLaid;
            return failed(Laying);
        }
        if (::chmod(saveFolder.constData(), kind.mode) != 0) {
            return failed(Laying);
        }
        if (const int error = kind.defaultAcl != nullptr ? setDefaultAcl(saveFolder, kind.defaultAcl) : 0; error != 0) {
            errno = error;
            return failed(Laying);
        }
        save.saverOnArchive = rightsOf(*saver, archive);
        save.saverOnTarget = rightsOf(*saver, target);
        if (!writes(save.saverOnArchive)) {
            return save;
        }
        for (int index = 0; index < peopleCount; ++index) {
            save.onArchive[index] = rightsOf(*people[index], archive);
            save.onTarget[index] = rightsOf(*people[index], target);
        }

        struct Saved {
            int step = Done;
            int error = 0;
            int adopted = -1;
            bool within = false;
            bool applies = false;
            bool mayReplace = false;
            int written = -1;
        };
        const bool replacing = writes(save.saverOnTarget);
        const std::optional<Saved> saved = inChild([&] {
            Saved saved;
            if (!become(*saver, saver->others)) {
                return Saved{NotBecome, errno};
            }
            // Whatever this user's umask, the new files get the archive's access.
            ::umask(077);
            const int archiveFd = openAsWriter(archive);
            struct stat archiveStatus {};
            if (archiveFd < 0 || ::fstat(archiveFd, &archiveStatus) != 0) {
                return Saved{Opening, errno};
            }
            int fd = -1;
            if (const int error = FileCalls::create(journal, O_WRONLY, 0600, fd); error != 0) {
                return Saved{Creating, error};
            }
            saved.adopted = FileAccess::adoptAccess(fd, journal, archiveFd, archiveStatus, 0600);
            struct stat status {};
            if (::fstat(fd, &status) != 0) {
                return Saved{Opening, errno};
            }
            saved.within = FileAccess::withinAccessOf(fd, status, archiveFd, archiveStatus);
            saved.applies = FileAccess::mayApplyAsJournal(fd, status, archiveFd, archiveStatus);
            if (replacing) {
                const QByteArray own = twin + ".own";
                int ownFd = -1;
                saved.mayReplace =
                    FileCalls::create(own, O_WRONLY, 0600, ownFd) == 0 && ::rename(own.constData(), twin.constData()) == 0;
                saved.written = int(writeFileChecked(QFile::decodeName(target), "new records"));
            }
            return saved;
        });
        if (!saved || saved->step != Done) {
            save.step = saved ? saved->step : Asking;
            save.error = saved ? saved->error : 0;
            return save;
        }
        save.adopted = saved->adopted;
        save.within = saved->within;
        save.applies = saved->applies;
        save.mayReplace = saved->mayReplace;
        save.written = saved->written;

        struct stat made {};
        struct stat replaced {};
        if (::stat(journal.constData(), &made) != 0 || ::stat(target.constData(), &replaced) != 0) {
            return failed(Opening);
        }
        save.journalGroup = made.st_gid;
        save.replacedGroup = replaced.st_gid;
        copyAccess(save.journalAccess, journal);
        copyAccess(save.replacedAccess, target);
        for (int index = 0; index < peopleCount; ++index) {
            save.onJournal[index] = rightsOf(*people[index], journal);
            save.onReplaced[index] = rightsOf(*people[index], target);
        }

        for (int index = 0; index < peopleCount && save.otherJudge < 0; ++index) {
            if (people[index] != saver && writes(save.onArchive[index])) {
                save.otherJudge = index;
            }
        }
        if (save.otherJudge >= 0) {
            save.otherApplies = judgedFitToApply(*people[save.otherJudge], archive, journal);
        }
        return save;
    });
    QVERIFY2(seen, "the child did not finish");
    QVERIFY2(seen->step == Done, stepText(seen->step, seen->error).constData());
    if (!writes(seen->saverOnArchive)) {
        QSKIP("the saver may not write this archive, so it saves nothing there");
    }
    QCOMPARE(seen->adopted, 0);
    const QByteArray journalFault = newFileFault(seen->onArchive, acl,
                                                 {"journal", seen->onJournal, seen->journalGroup, seen->journalAccess, false},
                                                 kind.withoutAcls);
    QVERIFY2(journalFault.isEmpty(), journalFault.constData());
    const QByteArray journalAccess = QByteArray("the journal's access: ") + seen->journalAccess;
    QVERIFY2(seen->within, journalAccess.constData());
    QVERIFY2(seen->applies, journalAccess.constData());
    if (seen->otherJudge >= 0) {
        const QByteArray judge = QByteArray(people[seen->otherJudge]->name) + " would not apply the journal; " + journalAccess;
        QVERIFY2(seen->otherApplies == 1, judge.constData());
    }

    // A target on a file system without ACLs may keep from the saver what the archive's ACL gave it.
    if (!writes(seen->saverOnTarget)) {
        return;
    }
    // In a sticky folder the system lets only the owner of a file, and root, put another in its place.
    const bool written = seen->written == int(CheckedWriteResult::Written);
    QVERIFY2(written == seen->mayReplace, seen->mayReplace
                                              ? "the checked write failed where the system lets the saver replace the file"
                                              : "the checked write replaced a file that the system lets the saver not replace");
    if (written) {
        const QByteArray replacedFault = newFileFault(
            seen->onTarget, acl, {"replacement", seen->onReplaced, seen->replacedGroup, seen->replacedAccess, true},
            kind.withoutAcls);
        QVERIFY2(replacedFault.isEmpty(), replacedFault.constData());
    }
}

// How a row of the judge's test is to be judged.
enum class Case {
    // As the system answers whether everyone who may write the journal may write the archive.
    ByTheSystem,
    // Refused whatever its access.
    TwoNames,
    DatabaseSilent,
};
Q_DECLARE_METATYPE(Case)

void TestFileAccess::judgeAgreesWithTheSystem_data()
{
    QTest::addColumn<const Person*>("journalOwner");
    QTest::addColumn<int>("journalGroup");
    QTest::addColumn<int>("journalMode");
    QTest::addColumn<QByteArray>("journalAcl");
    QTest::addColumn<int>("archiveMode");
    QTest::addColumn<QByteArray>("archiveAcl");
    QTest::addColumn<const Person*>("judge");
    QTest::addColumn<Case>("judged");

    const auto row = [](const char* name, const Person* owner, gid_t group, int mode, const QByteArray& acl, int archiveMode,
                        const QByteArray& archiveAcl, const Person* judge = &partner, Case judged = Case::ByTheSystem) {
        QTest::newRow(name) << owner << int(group) << mode << acl << archiveMode << archiveAcl << judge << judged;
    };
    row("a journal with the archive's own access", &archivist, office, 0660, {}, 0660, {});
    row("a journal of a member, narrower than the archive", &clerk, office, 0600, {}, 0660, {});
    row("a journal wider than the archive after the archive was narrowed", &archivist, office, 0666, {}, 0664, {});
    row("a journal whose ACL names a user whose entry the archive no longer has", &archivist, office, 0660,
        "u::rw-,u:guest:rw-,g::rw-,m::rw-,o::---", 0660, {});
    row("a journal of a user that the archive's ACL lets write", &guest, guests, 0600, {}, 0660,
        "u::rw-,u:guest:rw-,g::rw-,m::rw-,o::---");
    row("a journal that all of its owner's group may write, where the archive names only that user", &guest, guests, 0660, {},
        0660, "u::rw-,u:guest:rw-,g::rw-,m::rw-,o::---");
    row("a journal whose empty mask hands a named user to the others' entry", &archivist, office, 0606,
        "u::rw-,u:intern:---,g::rw-,m::---,o::rw-", 0666, "u::rw-,u:intern:---,g::rw-,m::rw-,o::rw-");
    row("a journal with the entry that keeps a user out", &archivist, office, 0666, "u::rw-,u:intern:---,g::rw-,m::rw-,o::rw-",
        0666, "u::rw-,u:intern:---,g::rw-,m::rw-,o::rw-");
    // The session that made it may have put its owner in office; the database does not.
    row("a journal whose owner is a member by its session only", &visitor, guests, 0600, {}, 0660, {});
    row("a journal of a user who may not write the archive", &stranger, 4309, 0600, {}, 0660, {});
    row("a journal of root", &root, 0, 0600, {}, 0660, {});
    row("a journal of root that a group may write that may not write the archive", &root, guests, 0660, {}, 0660, {});
    row("a journal that all others may write, where the archive's group may only read", &archivist, guests, 0606, {}, 0646, {},
        &archivist);
    row("a journal that all others may write, where everybody may write the archive", &archivist, office, 0606, {}, 0666, {},
        &archivist);
    row("a journal a group may write whose members all may write the archive as others", &archivist, guests, 0660, {}, 0666, {});
    row("a journal a group may write some of whose members may only read the archive", &archivist, guests, 0660, {}, 0646, {},
        &archivist);
    row("a journal a named group may write that may only read the archive, where all others may write it", &archivist, office,
        0600, "u::rw-,g::---,g:auditors:rw-,m::rw-,o::---", 0666, "u::rw-,g::rw-,g:auditors:r--,m::rw-,o::rw-");
    row("a journal a named group may write that may write the archive too", &archivist, office, 0660,
        "u::rw-,g::rw-,g:auditors:rw-,m::rw-,o::---", 0660, "u::rw-,g::rw-,g:auditors:rw-,m::rw-,o::---");
    row("a journal of a user whose 35th group may write the archive", &seasonal, 4311, 0600, {}, 0640,
        "u::rw-,g::r--,g:season35:rw-,m::rw-,o::---", &archivist);
    row("a journal with two names", &archivist, office, 0600, {}, 0660, {}, &partner, Case::TwoNames);
    row("a journal of a member, where the user database does not answer", &clerk, office, 0600, {}, 0660, {}, &partner,
        Case::DatabaseSilent);
    row("a journal of a member whose group may only read where all others may write, where the user database does not answer",
        &clerk, office, 0600, {}, 0646, {}, &archivist, Case::DatabaseSilent);
}

// mayApplyAsJournal, judged by a writer of the archive that has it open, against the system's own
// answer: whether everyone who may write the journal (its owner counted) may also write the archive
// (its owner counted), asked for every person of the database and for an id outside it in every
// mix of the groups the two files name, which stands for everybody the judge has to reckon with by
// groups alone.
void TestFileAccess::judgeAgreesWithTheSystem()
{
    QFETCH(const Person*, journalOwner);
    QFETCH(int, journalGroup);
    QFETCH(int, journalMode);
    QFETCH(QByteArray, journalAcl);
    QFETCH(int, archiveMode);
    QFETCH(QByteArray, archiveAcl);
    QFETCH(const Person*, judge);
    QFETCH(Case, judged);
    if (::geteuid() != 0) {
        QSKIP(needsRoot);
    }
    const QByteArray folder = freshFolder();
    QVERIFY(!folder.isEmpty());
    const QByteArray archive = folder + "/2026.sca";
    const QByteArray journal = archive + ".journal";
    QList<gid_t> groups{office, gid_t(journalGroup)};
    for (const gid_t group : namedGroups(journalAcl) + namedGroups(archiveAcl)) {
        if (!groups.contains(group)) {
            groups.append(group);
        }
    }

    const std::optional<Judgement> seen = inChild([&] {
        Judgement judgement;
        const auto failed = [&judgement](Step step, int error) {
            judgement.step = step;
            judgement.error = error;
            return judgement;
        };
        if (!useTestDatabase(databaseFolder(), judged == Case::DatabaseSilent ? Database::PasswdSilent : Database::Answering)) {
            return failed(NoNamespace, errno);
        }
        if (const int laid = layArchive(archive, mode_t(archiveMode), archiveAcl); laid != 0) {
            return failed(Laying, laid);
        }
        if (const int laid = lay(journal, journalOwner->uid, gid_t(journalGroup), mode_t(journalMode), journalAcl); laid != 0) {
            return failed(Laying, laid);
        }
        if (judged == Case::TwoNames && ::link(journal.constData(), (journal + ".copy").constData()) != 0) {
            return failed(Linking, errno);
        }
        judgement.applies = judgedFitToApply(*judge, archive, journal);

        QList<Person> askers;
        for (const Person* person : people) {
            askers.append(*person);
        }
        for (int mix = 0; mix < 1 << groups.size(); ++mix) {
            Person outsider{"an id outside the database", outsiderId, outsiderId, {}};
            for (int index = 0; index < groups.size(); ++index) {
                if ((mix & 1 << index) != 0) {
                    outsider.others.append(groups.at(index));
                }
            }
            askers.append(outsider);
        }
        for (const Person& asker : askers) {
            const int onJournal = rightsOf(asker, journal);
            const int onArchive = rightsOf(asker, archive);
            if (onJournal < 0 || onArchive < 0) {
                return failed(Asking, 0);
            }
            if (writes(onJournal) && !writes(onArchive) && judgement.offender[0] == 0) {
                QByteArrayList groupNames;
                for (const gid_t group : QList<gid_t>{asker.group} + asker.others) {
                    groupNames.append(groupName(group));
                }
                const QByteArray text = QByteArray(asker.name) + " (in " + groupNames.join(',') + ") may write the journal ("
                                        + rightsText(onJournal) + "), not the archive (" + rightsText(onArchive) + ')';
                std::strncpy(judgement.offender, text.constData(), sizeof judgement.offender - 1);
            }
        }
        return judgement;
    });
    QVERIFY2(seen, "the child did not finish");
    QVERIFY2(seen->step == Done, stepText(seen->step, seen->error).constData());
    QVERIFY2(seen->applies >= 0, "the judge could not open the archive and look at the journal");
    const bool systemAgrees = seen->offender[0] == 0;
    const QByteArray told =
        QByteArray("mayApplyAsJournal says ") + (seen->applies == 1 ? "apply" : "refuse") + "; the system: "
        + (systemAgrees ? QByteArray("nobody may write the journal who may not write the archive") : seen->offender);
    if (judged == Case::ByTheSystem) {
        QVERIFY2((seen->applies == 1) == systemAgrees, told.constData());
    } else {
        QVERIFY2(seen->applies == 0, told.constData());
    }
}

QTEST_GUILESS_MAIN(TestFileAccess)
#include "tst_fileaccess.moc"
