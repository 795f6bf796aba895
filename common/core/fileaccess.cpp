#include "common/core/fileaccess.h"

#include "common/core/fileopseam.h"

#include <algorithm>
#include <cerrno>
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

// A file's access ACL; for a file without one, its permission bits as the ACL of three entries and
// no mask that the system reads them as.
struct AccessList {
    mode_t owner = 0;
    std::vector<Grant<uid_t>> users;
    mode_t group = 0;
    std::vector<Grant<gid_t>> groups;
    std::optional<mode_t> mask;
    mode_t other = 0;

    mode_t masked(mode_t permissions) const { return permissions & mask.value_or(S_IRWXO); }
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

// The access list of the file open on `fd` (-1: of the permission bits of `status` alone), or
// nothing where its ACL cannot be read: the group bits of a file with an ACL are the mask, which
// may give a member of the group more than the ACL does, so they never stand in for it.
std::optional<AccessList> accessListOf(int fd, const struct stat& status)
{
    AccessList list;
    list.owner = (status.st_mode >> 6) & S_IRWXO;
    list.group = (status.st_mode >> 3) & S_IRWXO;
    list.other = status.st_mode & S_IRWXO;
    const int extended = fd < 0 ? 0 : ::acl_extended_fd(fd);
    if (extended == 0 || (extended < 0 && (errno == ENOTSUP || errno == EOPNOTSUPP))) {
        return list;
    }
    acl_t acl = extended > 0 ? ::acl_get_fd(fd) : nullptr;
    if (acl == nullptr) {
        return std::nullopt;
    }
    bool whole = true;
    acl_entry_t entry = nullptr;
    for (int found = ::acl_get_entry(acl, ACL_FIRST_ENTRY, &entry); whole && found != 0;
         found = ::acl_get_entry(acl, ACL_NEXT_ENTRY, &entry)) {
        acl_tag_t tag = ACL_UNDEFINED_TAG;
        whole = found > 0 && ::acl_get_tag_type(entry, &tag) == 0;
        switch (tag) {
        case ACL_USER_OBJ: list.owner = entryPermissions(entry); break;
        case ACL_USER: whole = whole && addQualified(list.users, entry); break;
        case ACL_GROUP_OBJ: list.group = entryPermissions(entry); break;
        case ACL_GROUP: whole = whole && addQualified(list.groups, entry); break;
        case ACL_MASK: list.mask = entryPermissions(entry); break;
        case ACL_OTHER: list.other = entryPermissions(entry); break;
        default: break;
        }
    }
    ::acl_free(acl);
    return whole ? std::optional(list) : std::nullopt;
}

// The groups in which `user` has a member's permissions. The calling process's own effective user
// has the process's groups, which may hold one that the session gave it and the user database
// does not list; another user those the user database lists, none where it has no entry.
std::vector<gid_t> groupsOf(uid_t user)
{
    if (user == ::geteuid()) {
        std::vector<gid_t> groups(std::size_t(std::max(::getgroups(0, nullptr), 0)));
        groups.resize(std::size_t(std::max(::getgroups(int(groups.size()), groups.data()), 0)));
        groups.push_back(::getegid());
        return groups;
    }
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(std::size_t(suggested > 0 ? suggested : 16384));
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) {
        return {};
    }
    int count = 32;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    // Too few places: `count` now says how many it needs.
    if (::getgrouplist(entry.pw_name, entry.pw_gid, groups.data(), &count) < 0) {
        groups.resize(std::size_t(count));
        if (::getgrouplist(entry.pw_name, entry.pw_gid, groups.data(), &count) < 0) {
            return {entry.pw_gid};
        }
    }
    groups.resize(std::size_t(count));
    return groups;
}

// What `list` lets `user` do with a file of `owner` and `owningGroup`, each permission on its own,
// in the order the system checks them: the owner class, a named user's entry, the entries of the
// groups the user is in (and none of the others' permissions where it is in one), the others'.
mode_t permissionsOfUser(const AccessList& list, uid_t user, uid_t owner, gid_t owningGroup)
{
    if (user == owner) {
        return list.owner;
    }
    for (const auto& [id, permissions] : list.users) {
        if (id == user) {
            return list.masked(permissions);
        }
    }
    const std::vector<gid_t> memberships = groupsOf(user);
    const auto isMember = [&memberships](gid_t group) {
        return std::find(memberships.begin(), memberships.end(), group) != memberships.end();
    };
    bool member = isMember(owningGroup);
    mode_t granted = member ? list.masked(list.group) : 0;
    for (const auto& [id, permissions] : list.groups) {
        if (isMember(id)) {
            member = true;
            granted |= list.masked(permissions);
        }
    }
    return member ? granted : list.other;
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
// `list` and `extra` permission bits. Each entry under the mask first takes only what the mask lets
// it have, so that a mask made over the entries added here widens none of them.
AccessList newFileAccess(AccessList list, const struct stat& model, const struct stat& created, mode_t extra)
{
    for (Grant<uid_t>& user : list.users) {
        user.permissions = list.masked(user.permissions);
    }
    for (Grant<gid_t>& group : list.groups) {
        group.permissions = list.masked(group.permissions);
    }
    list.group = list.masked(list.group);
    list.mask.reset();
    list.owner |= (extra >> 6) & S_IRWXO;
    list.group |= (extra >> 3) & S_IRWXO;
    list.other |= extra & S_IRWXO;
    if (created.st_uid != model.st_uid) {
        // The file's owner may change its permissions at will; it starts from what it had on the
        // model, root from what the model's owner had.
        const mode_t creatorHad =
            created.st_uid == 0 ? list.owner : permissionsOfUser(list, created.st_uid, model.st_uid, model.st_gid);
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

// Gives the file on `fd` the ACL of `list` with `mask`; 0 or errno.
int setAccessList(int fd, const AccessList& list, mode_t mask)
{
    acl_t acl = ::acl_init(int(list.users.size() + list.groups.size()) + 4);
    bool built = acl != nullptr && addEntry(&acl, ACL_USER_OBJ, nullptr, list.owner)
                 && addEntry(&acl, ACL_GROUP_OBJ, nullptr, list.group) && addEntry(&acl, ACL_MASK, nullptr, mask)
                 && addEntry(&acl, ACL_OTHER, nullptr, list.other);
    for (const Grant<uid_t>& user : list.users) {
        built = built && addEntry(&acl, ACL_USER, &user.id, user.permissions);
    }
    for (const Grant<gid_t>& group : list.groups) {
        built = built && addEntry(&acl, ACL_GROUP, &group.id, group.permissions);
    }
    const int error = !built ? (errno != 0 ? errno : ENOMEM)
                             : FileCalls::retried([&] { return ::acl_set_fd(fd, acl); }) == 0 ? 0 : errno;
    ::acl_free(acl);
    return error;
}

} // namespace

namespace FileAccess {

bool mayWrite(uid_t user, int fd, const struct stat& status)
{
    if (user == 0) {
        return true;
    }
    const std::optional<AccessList> list = accessListOf(fd, status);
    return list && (permissionsOfUser(*list, user, status.st_uid, status.st_gid) & S_IWOTH) != 0;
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
    const AccessList access = newFileAccess(*modelAccess, model, created, extra);
    mode_t groupClass = access.group;
    int error = 0;
    if (!access.users.empty() || !access.groups.empty()) {
        for (const Grant<uid_t>& user : access.users) {
            groupClass |= user.permissions;
        }
        for (const Grant<gid_t>& group : access.groups) {
            groupClass |= group.permissions;
        }
        error = setAccessList(fd, access, groupClass);
        // A file system without ACLs: the permission bits alone, without the entries.
        if (error == ENOTSUP || error == EOPNOTSUPP) {
            error = 0;
            groupClass = access.group;
        }
    }
    // After the owner, which takes the set-user and set-group bits away, and the ACL, whose mask
    // the group bits now are.
    const mode_t bits = ((model.st_mode | extra) & 07000) | access.owner << 6 | groupClass << 3 | access.other;
    if (error == 0 && FileCalls::retried([&] { return ::fchmod(fd, bits); }) != 0) {
        error = errno;
    }
    if (error == 0) {
        FileOpSeam::record(FileChange{FileOp::Permissions, path, 0, {}, {}, 0});
    }
    return error;
}

} // namespace FileAccess
