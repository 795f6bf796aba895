#include "common/core/fileaccess.h"

#include "common/core/fileopseam.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include <acl/libacl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/acl.h>
#include <unistd.h>

namespace {

// What an ACL entry, or a class of permission bits, lets its users do: S_IROTH, S_IWOTH and
// S_IXOTH, whatever the class.
template <typename Id>
struct Grant {
    Id id;
    mode_t permissions;
};

// What a file lets each class do, as the system grants it: every entry under the group class already
// with only what the mask lets it have. A file without an ACL, or with one whose mask is empty (which
// the system does not read), has only the three classes of its permission bits.
struct AccessList {
    mode_t owner = 0;
    std::vector<Grant<uid_t>> users;
    mode_t group = 0;
    std::vector<Grant<gid_t>> groups;
    mode_t other = 0;

    bool hasEntries() const { return !users.empty() || !groups.empty(); }
};

// A file's access with the owner and the group it names.
struct Access {
    uid_t owner = 0;
    gid_t group = 0;
    AccessList list;
};

constexpr std::pair<mode_t, acl_perm_t> permissionBits[] = {{S_IROTH, ACL_READ}, {S_IWOTH, ACL_WRITE}, {S_IXOTH, ACL_EXECUTE}};

mode_t entryPermissions(acl_entry_t entry)
{
    acl_permset_t set = nullptr;
    mode_t permissions = 0;
    if (::acl_get_permset(entry, &set) == 0) {
        for (const auto& [bit, permission] : permissionBits) {
            permissions |= ::acl_get_perm(set, permission) == 1 ? bit : 0;
        }
    }
    return permissions;
}

template <typename Id>
bool addQualified(std::vector<Grant<Id>>& grants, acl_entry_t entry)
{
    void* qualifier = ::acl_get_qualifier(entry);
    if (qualifier == nullptr) {
        return false;
    }
    grants.push_back({*static_cast<const Id*>(qualifier), entryPermissions(entry)});
    ::acl_free(qualifier);
    return true;
}

// The access ACL of a file, where it has one beyond its permission bits; `readable` is false where
// that cannot be told or read. A file system without ACLs has none.
struct ReadAcl {
    bool readable = true;
    acl_t acl = nullptr;
};

// Reads the ACL of the file on `fd` through the descriptor, or for an O_PATH one, which the ACL calls
// may refuse, through its name under /proc/self/fd, which names the very file it holds.
ReadAcl readAcl(int fd)
{
    int extended = ::acl_extended_fd(fd);
    QByteArray byName;
    if (extended < 0 && errno == EBADF) {
        byName = "/proc/self/fd/" + QByteArray::number(fd);
        extended = ::acl_extended_file(byName.constData());
    }
    if (extended == 0 || (extended < 0 && (errno == ENOTSUP || errno == EOPNOTSUPP))) {
        return {};
    }
    if (extended < 0) {
        return {false, nullptr};
    }
    const acl_t acl = byName.isEmpty() ? ::acl_get_fd(fd) : ::acl_get_file(byName.constData(), ACL_TYPE_ACCESS);
    return {acl != nullptr, acl};
}

// The access list of the file on `fd` (-1: of the permission bits of `status` alone), or nothing
// where its ACL cannot be read: the group bits of a file with an ACL are the mask, which may give a
// member of the group more than the ACL does, so they never stand in for it.
std::optional<AccessList> accessListOf(int fd, const struct stat& status)
{
    AccessList list;
    list.owner = (status.st_mode >> 6) & S_IRWXO;
    list.group = (status.st_mode >> 3) & S_IRWXO;
    list.other = status.st_mode & S_IRWXO;
    const ReadAcl read = fd < 0 ? ReadAcl{} : readAcl(fd);
    if (!read.readable) {
        return std::nullopt;
    }
    if (read.acl == nullptr) {
        return list;
    }
    std::optional<mode_t> mask;
    bool whole = true;
    acl_entry_t entry = nullptr;
    for (int found = ::acl_get_entry(read.acl, ACL_FIRST_ENTRY, &entry); whole && found != 0;
         found = ::acl_get_entry(read.acl, ACL_NEXT_ENTRY, &entry)) {
        acl_tag_t tag = ACL_UNDEFINED_TAG;
        whole = found > 0 && ::acl_get_tag_type(entry, &tag) == 0;
        switch (tag) {
        case ACL_USER_OBJ: list.owner = entryPermissions(entry); break;
        case ACL_USER: whole = whole && addQualified(list.users, entry); break;
        case ACL_GROUP_OBJ: list.group = entryPermissions(entry); break;
        case ACL_GROUP: whole = whole && addQualified(list.groups, entry); break;
        case ACL_MASK: mask = entryPermissions(entry); break;
        case ACL_OTHER: list.other = entryPermissions(entry); break;
        default: break;
        }
    }
    ::acl_free(read.acl);
    if (!whole) {
        return std::nullopt;
    }
    if (mask == mode_t(0)) {
        // The system reads the permission bits alone, whose group class, the mask, lets nothing.
        list.users.clear();
        list.groups.clear();
    }
    const mode_t under = mask.value_or(S_IRWXO);
    list.group &= under;
    for (Grant<uid_t>& user : list.users) {
        user.permissions &= under;
    }
    for (Grant<gid_t>& group : list.groups) {
        group.permissions &= under;
    }
    return list;
}

std::optional<Access> accessOf(int fd, const struct stat& status)
{
    std::optional<AccessList> list = accessListOf(fd, status);
    if (!list) {
        return std::nullopt;
    }
    return Access{status.st_uid, status.st_gid, std::move(*list)};
}

// Reads one entry of the user database through `lookup` (a getpwuid_r or getgrgid_r bound to its
// key), with room enough however long the entry: the entry, or nullptr where there is none; nothing
// where the database does not answer.
template <typename Entry, typename Lookup>
std::optional<const Entry*> databaseEntry(Entry& entry, std::vector<char>& buffer, Lookup lookup)
{
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    buffer.resize(std::size_t(suggested > 0 ? suggested : 16384));
    Entry* found = nullptr;
    int error = 0;
    while ((error = lookup(&entry, buffer.data(), buffer.size(), &found)) == ERANGE && buffer.size() < (std::size_t(1) << 26)) {
        buffer.resize(buffer.size() * 4);
    }
    if (error != 0) {
        return std::nullopt;
    }
    return found;
}

// Whether `user` is a member of a group, with a member's permissions. The calling process's own
// effective user is a member of the process's groups, which may hold one that the session gave it
// and the user database does not list; another user of its own group and of every group whose entry
// lists it, and of none where the database has no entry for it. Nothing where the database does not
// answer. Each group is asked for on its own, so that a member of more groups than any list is long
// is judged as well as any.
class Membership
{
public:
    explicit Membership(uid_t user)
        : m_user(user)
    {
    }

    std::optional<bool> of(gid_t group)
    {
        if (m_user == ::geteuid()) {
            return isProcessGroup(group);
        }
        if (!m_entry) {
            m_entry = databaseEntry(m_passwd, m_passwdBuffer,
                                    [this](passwd* entry, char* buffer, std::size_t size, passwd** found) {
                                        return ::getpwuid_r(m_user, entry, buffer, size, found);
                                    });
        }
        if (!*m_entry) {
            return std::nullopt;
        }
        const passwd* user = **m_entry;
        if (user == nullptr) {
            return false;
        }
        if (user->pw_gid == group) {
            return true;
        }
        struct group entry {};
        std::vector<char> buffer;
        const std::optional<const struct group*> found =
            databaseEntry(entry, buffer, [group](struct group* into, char* room, std::size_t size, struct group** result) {
                return ::getgrgid_r(group, into, room, size, result);
            });
        if (!found) {
            return std::nullopt;
        }
        char* const* members = *found != nullptr ? (*found)->gr_mem : nullptr;
        for (char* const* member = members; member != nullptr && *member != nullptr; ++member) {
            if (std::strcmp(*member, user->pw_name) == 0) {
                return true;
            }
        }
        return false;
    }

private:
    static bool isProcessGroup(gid_t group)
    {
        if (group == ::getegid()) {
            return true;
        }
        std::vector<gid_t> groups(std::size_t(std::max(::getgroups(0, nullptr), 0)));
        groups.resize(std::size_t(std::max(::getgroups(int(groups.size()), groups.data()), 0)));
        return std::find(groups.begin(), groups.end(), group) != groups.end();
    }

    uid_t m_user;
    passwd m_passwd {};
    std::vector<char> m_passwdBuffer;
    // The user's entry once asked for: nullptr where it has none; nothing where the database did not
    // answer.
    std::optional<std::optional<const passwd*>> m_entry;
};

// What `access` lets `user` do, each permission on its own, in the order the system checks them:
// the owner class, a named user's entry, the entries of the groups the user is in (and none of the
// others' permissions where it is in one), the others'. Nothing where the user's membership of a
// group is asked for and the user database does not answer.
std::optional<mode_t> permissionsOfUser(const Access& access, uid_t user)
{
    const AccessList& list = access.list;
    if (user == access.owner) {
        return list.owner;
    }
    for (const auto& [id, permissions] : list.users) {
        if (id == user) {
            return permissions;
        }
    }
    Membership membership(user);
    bool member = false;
    mode_t granted = 0;
    // Whether `group`'s membership could be told; its permissions are added where the user is in it.
    const auto meet = [&](gid_t group, mode_t permissions) {
        const std::optional<bool> isMember = membership.of(group);
        if (isMember == true) {
            member = true;
            granted |= permissions;
        }
        return isMember.has_value();
    };
    if (!meet(access.group, list.group)) {
        return std::nullopt;
    }
    for (const auto& [id, permissions] : list.groups) {
        if (!meet(id, permissions)) {
            return std::nullopt;
        }
    }
    return member ? granted : list.other;
}

// Each group of `access` with all that its entries give its members: the owning group's and a
// named group's entries for the same group add up.
std::map<gid_t, mode_t> groupGrants(const Access& access)
{
    std::map<gid_t, mode_t> grants{{access.group, access.list.group}};
    for (const auto& [id, permissions] : access.list.groups) {
        grants[id] |= permissions;
    }
    return grants;
}

// Whether `access` lets `user` do `permission` (one of S_IROTH, S_IWOTH): root always, the file's
// owner always, as it may give itself every right at will; nothing where the user database did not
// answer for that user.
std::optional<bool> mayDo(const Access& access, uid_t user, mode_t permission)
{
    if (user == 0 || user == access.owner) {
        return true;
    }
    const std::optional<mode_t> permissions = permissionsOfUser(access, user);
    return permissions ? std::optional((*permissions & permission) != 0) : std::nullopt;
}

// Whether nobody may do `permission` (one of S_IROTH, S_IWOTH) with `file` whom `model` does not
// let do it; `trusted` is a user known to have that right on the model. Nothing where the user
// database did not answer for a user that had to be judged.
std::optional<bool> withinFor(const Access& file, const Access& model, mode_t permission, uid_t trusted)
{
    // The owners, and every user that an entry names, one by one.
    std::vector<uid_t> named{file.owner, model.owner};
    for (const Access* access : {&file, &model}) {
        for (const Grant<uid_t>& user : access->list.users) {
            named.push_back(user.id);
        }
    }
    std::sort(named.begin(), named.end());
    named.erase(std::unique(named.begin(), named.end()), named.end());
    for (const uid_t user : named) {
        if (user == trusted) {
            continue;
        }
        const std::optional<bool> onFile = mayDo(file, user, permission);
        const std::optional<bool> onModel = onFile == true ? mayDo(model, user, permission) : std::optional(true);
        if (!onFile || !onModel || !*onModel) {
            return onFile && onModel ? std::optional(false) : std::nullopt;
        }
    }
    // Everybody else has what the groups it is in give it, or where it is in none of a file's
    // groups, that file's others' permission; its groups may be any.
    const std::map<gid_t, mode_t> fileGroups = groupGrants(file);
    const std::map<gid_t, mode_t> modelGroups = groupGrants(model);
    const auto grants = [permission](mode_t permissions) { return (permissions & permission) != 0; };
    const bool everyModelGroupGrants =
        std::all_of(modelGroups.begin(), modelGroups.end(), [&](const auto& group) { return grants(group.second); });
    for (const auto& [group, permissions] : fileGroups) {
        if (!grants(permissions)) {
            continue;
        }
        // A member of this group may be in any of the model's groups, or in none of them.
        const auto onModel = modelGroups.find(group);
        const bool granted =
            onModel != modelGroups.end() ? grants(onModel->second) : grants(model.list.other) && everyModelGroupGrants;
        if (!granted) {
            return false;
        }
    }
    if (grants(file.list.other)) {
        // One in none of the file's groups may be in any of the model's other groups, or in none.
        if (!grants(model.list.other)) {
            return false;
        }
        for (const auto& [group, permissions] : modelGroups) {
            if (!fileGroups.contains(group) && !grants(permissions)) {
                return false;
            }
        }
    }
    return true;
}

// Sets the entry for `id` to `permissions`, adding it where there is none.
template <typename Id>
void grant(std::vector<Grant<Id>>& grants, Id id, mode_t permissions)
{
    const auto existing = std::find_if(grants.begin(), grants.end(), [id](const Grant<Id>& entry) { return entry.id == id; });
    if (existing != grants.end()) {
        existing->permissions = permissions;
    } else {
        grants.push_back({id, permissions});
    }
}

// The access list of a new file that now has the owner and group of `created`, for a model with
// `list` and `extra` permission bits.
AccessList newFileAccess(AccessList list, const struct stat& model, const struct stat& created, mode_t extra)
{
    list.owner |= (extra >> 6) & S_IRWXO;
    list.group |= (extra >> 3) & S_IRWXO;
    list.other |= extra & S_IRWXO;
    if (created.st_uid != model.st_uid) {
        // The file's owner may change its permissions at will; it starts from what it had on the
        // model, root from what the model's owner had.
        const Access modelAccess{model.st_uid, model.st_gid, list};
        const mode_t creatorHad = created.st_uid == 0 ? list.owner : permissionsOfUser(modelAccess, created.st_uid).value_or(0);
        grant(list.users, model.st_uid, list.owner);
        list.owner = creatorHad | ((extra >> 6) & S_IRWXO);
    }
    if (created.st_gid != model.st_gid) {
        grant(list.groups, model.st_gid, list.group);
        // A member of the file's own group is one of the model's others, or a member of one of its
        // groups too, whose entries it still meets here: it has no more than both gave it.
        list.group = list.other;
        for (const Grant<gid_t>& group : list.groups) {
            list.group &= group.permissions;
        }
    }
    return list;
}

// The permission bits alone that stand for `list` where the file system has no ACLs: whoever an
// entry named now falls to the owning group's class or to the others', so each of those keeps only
// what every such entry allowed. The file's owner is judged by its own class.
AccessList withoutEntries(AccessList list, uid_t fileOwner)
{
    for (const Grant<uid_t>& user : list.users) {
        if (user.id != fileOwner) {
            list.group &= user.permissions;
            list.other &= user.permissions;
        }
    }
    for (const Grant<gid_t>& group : list.groups) {
        list.other &= group.permissions;
    }
    list.users.clear();
    list.groups.clear();
    return list;
}

bool addEntry(acl_t* acl, acl_tag_t tag, const void* qualifier, mode_t permissions)
{
    acl_entry_t entry = nullptr;
    acl_permset_t set = nullptr;
    if (::acl_create_entry(acl, &entry) != 0 || ::acl_set_tag_type(entry, tag) != 0
        || (qualifier != nullptr && ::acl_set_qualifier(entry, qualifier) != 0) || ::acl_get_permset(entry, &set) != 0
        || ::acl_clear_perms(set) != 0) {
        return false;
    }
    for (const auto& [bit, permission] : permissionBits) {
        if ((permissions & bit) != 0 && ::acl_add_perm(set, permission) != 0) {
            return false;
        }
    }
    return ::acl_set_permset(entry, set) == 0;
}

// The mask of a file with `list`: all that its group class allows. While the file has named entries
// it is never empty, as the system does not read an ACL whose mask is empty and would hand those it
// names to the others' entry: execute, which no entry then allows, keeps each entry in force.
mode_t maskOf(const AccessList& list)
{
    mode_t mask = list.group;
    for (const Grant<uid_t>& user : list.users) {
        mask |= user.permissions;
    }
    for (const Grant<gid_t>& group : list.groups) {
        mask |= group.permissions;
    }
    return mask == 0 && list.hasEntries() ? S_IXOTH : mask;
}

// Gives the file on `fd` the whole ACL of `list`, its mask included where it has named entries, so
// that no entry it had before stays; 0 or errno.
int setAccessList(int fd, const AccessList& list)
{
    acl_t acl = ::acl_init(int(list.users.size() + list.groups.size()) + 4);
    bool built = acl != nullptr && addEntry(&acl, ACL_USER_OBJ, nullptr, list.owner)
                 && addEntry(&acl, ACL_GROUP_OBJ, nullptr, list.group) && addEntry(&acl, ACL_OTHER, nullptr, list.other);
    if (list.hasEntries()) {
        built = built && addEntry(&acl, ACL_MASK, nullptr, maskOf(list));
    }
    for (const Grant<uid_t>& user : list.users) {
        built = built && addEntry(&acl, ACL_USER, &user.id, user.permissions);
    }
    for (const Grant<gid_t>& group : list.groups) {
        built = built && addEntry(&acl, ACL_GROUP, &group.id, group.permissions);
    }
    const int error = !built ? (errno != 0 ? errno : ENOMEM)
                             : FileCalls::retried([&] { return ::acl_set_fd(fd, acl); }) == 0 ? 0 : errno;
    if (acl != nullptr) {
        ::acl_free(acl);
    }
    return error;
}

} // namespace

namespace FileAccess {

std::optional<bool> mayWrite(uid_t user, int fd, const struct stat& status)
{
    const std::optional<Access> access = accessOf(fd, status);
    return access ? mayDo(*access, user, S_IWOTH) : std::nullopt;
}

bool withinAccessOf(int fd, const struct stat& status, int modelFd, const struct stat& model)
{
    const std::optional<Access> file = accessOf(fd, status);
    const std::optional<Access> modelAccess = accessOf(modelFd, model);
    if (!file || !modelAccess) {
        return false;
    }
    for (const mode_t permission : {S_IROTH, S_IWOTH}) {
        if (withinFor(*file, *modelAccess, permission, ::geteuid()) != true) {
            return false;
        }
    }
    return true;
}

bool mayApplyAsJournal(int fd, const struct stat& status, int archiveFd, const struct stat& archive)
{
    if (!S_ISREG(status.st_mode) || status.st_nlink != 1) {
        return false;
    }
    const std::optional<Access> journal = accessOf(fd, status);
    const std::optional<Access> archiveAccess = accessOf(archiveFd, archive);
    return journal && archiveAccess && withinFor(*journal, *archiveAccess, S_IWOTH, ::geteuid()) == true;
}

int adoptAccess(int fd, const QByteArray& path, int modelFd, const struct stat& model, mode_t extra)
{
    if (!FileOpSeam::allow(FileOp::Permissions)) {
        return EIO;
    }
    const std::optional<AccessList> modelAccess = accessListOf(modelFd, model);
    if (!modelAccess) {
        return errno != 0 ? errno : EIO;
    }
    const auto given = [fd](uid_t owner, gid_t group) {
        return FileCalls::retried([=] { return ::fchown(fd, owner, group); }) == 0;
    };
    // Only root may give the owner; a member of the group may give the group.
    if (!given(model.st_uid, model.st_gid)) {
        given(uid_t(-1), model.st_gid);
    }
    struct stat created {};
    if (::fstat(fd, &created) != 0) {
        return errno;
    }
    AccessList access = newFileAccess(*modelAccess, model, created, extra);
    int error = 0;
    // The whole ACL, also where the model has none but the folder's default ACL gave the file one.
    const int inherited = ::acl_extended_fd(fd);
    if (access.hasEntries() || inherited > 0 || (inherited < 0 && errno != ENOTSUP && errno != EOPNOTSUPP)) {
        error = setAccessList(fd, access);
        if (error == ENOTSUP || error == EOPNOTSUPP) {
            error = 0;
            access = withoutEntries(std::move(access), created.st_uid);
        }
    }
    // After the owner, which takes the set-user and set-group bits away, and the ACL, whose mask
    // the group bits now are.
    const mode_t bits = ((model.st_mode | extra) & 07000) | access.owner << 6 | maskOf(access) << 3 | access.other;
    if (error == 0 && FileCalls::retried([&] { return ::fchmod(fd, bits); }) != 0) {
        error = errno;
    }
    if (error == 0) {
        FileOpSeam::record(FileChange{FileOp::Permissions, path, 0, {}, {}, 0});
    }
    return error;
}

} // namespace FileAccess
