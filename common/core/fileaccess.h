#pragma once

#include <QByteArray>

#include <sys/stat.h>
#include <sys/types.h>

// Who may write a file, and what access a file this program creates beside it is given: the two
// halves of one contract. A journal is applied only when its owner could have written the archive,
// and is made so that nobody may write it who may not write the archive, or a user who could write
// someone else's journal could plant the bytes that a trusted journal puts back.
namespace FileAccess {

// Whether `user` may write the file open on `fd`, whose status is `status`, as the system decides:
// root always; otherwise by the file's access ACL where it has one, else by its permission bits,
// checked in the system's order. The owner class decides for the owner, then a named user's entry
// under the mask; a member of the owning group or of a named group is granted only through a group
// entry that lets it write (the group class comes before other, so a member whose groups may not
// write is refused even where all may write); anyone else through the other bits. The groups of
// the calling process's own effective user are the process's own (a group given by the session
// counts); those of another user come from the user database.
bool mayWrite(uid_t user, int fd, const struct stat& status);

// Gives the file on `fd`, which this program created 0600, the access of the model file open on
// `modelFd` (or, where it is -1, of the permission bits of `model` alone) plus `extra` permission
// bits: the model's owner and group where this user may give them (only root gives the owner, a
// member of the group the group), its permission bits and its access ACL, so that whoever may read
// or write the model may do so with the file too, whatever this user's umask, and nobody more.
// Where the owner is not given, an ACL entry gives the model's owner what the model's owner class
// had, and the file's owner (this user) has what it had on the model; where the group is not
// given, a named group entry gives the model's group what it had, and the file's own group only
// what every group and all others had on the model. On a file system without ACLs the file keeps
// the permission bits of that list without its entries. Asks FileOpSeam for FileOp::Permissions
// and tells the recorder; 0 or the errno value.
int adoptAccess(int fd, const QByteArray& path, int modelFd, const struct stat& model, mode_t extra);

}
