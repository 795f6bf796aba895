#pragma once

#include <QByteArray>

#include <optional>

#include <sys/stat.h>
#include <sys/types.h>

// Who may write a file, and what access a file this program creates beside it is given: the two
// halves of one contract. A journal's checksum has no key, so whoever may write a journal that is
// applied may put bytes of their choosing into the archive: a journal is applied only while nobody
// may write it whom the system does not let write the archive, and a new journal is made so.
//
// Every judgement reads a file's access as the system does: by its access ACL where it has one whose
// mask lets anything (the system reads an ACL whose mask is empty by the permission bits alone),
// otherwise by its permission bits. The owner class decides for the owner, then a named user's entry
// under the mask; a member of the owning group or of a named group only through the group entries
// it matches (the group class comes before other, so a member whose groups may not write is refused
// even where all may write); anyone else through the others' entry. A file's owner counts as one
// who may write it, as it may give itself that right at will; root always may. The groups of the
// calling process's own effective user are the process's own (a group that the session gave counts);
// those of another user come from the user database, and where the database does not answer for a
// user that has to be judged, the judgement is unknown, never "no groups".
//
// A descriptor may be an O_PATH one: the ACL is then read through the descriptor's name under
// /proc/self/fd, so that a file this user may not open is judged by the file that was looked at.
namespace FileAccess {

// Whether `user` may write the file on `fd`, whose status is `status`: nothing where the user
// database did not answer for that user, or the file's ACL could not be read.
std::optional<bool> mayWrite(uid_t user, int fd, const struct stat& status);

// Whether nobody may read or write the file on `fd` (status `status`) whom the system does not let
// read or write the model on `modelFd` (`model`), each permission on its own: the file's owner and
// every user that an entry of either file names are judged one by one, everybody else by the groups
// they may be in, whichever those are. The calling process's own user counts as one who may write
// the model, which it has open for writing. False where the user database did not answer for a user
// that had to be judged, or an ACL could not be read.
bool withinAccessOf(int fd, const struct stat& status, int modelFd, const struct stat& model);

// Whether the file on `fd` (status `status`), found under the name of the journal of the archive on
// `archiveFd` (`archive`), may be applied as its journal: a regular file with one name, and nobody
// may write it whom the system does not let write the archive (its owner included: the calling
// process's own user, who has the archive open for writing, or one whom the system lets write it).
// False also where that cannot be shown (the user database did not answer).
bool mayApplyAsJournal(int fd, const struct stat& status, int archiveFd, const struct stat& archive);

// Gives the file on `fd`, which this program created (0600) or owns, the access of the model file
// on `modelFd` (-1: of the permission bits of `model` alone) plus `extra` permission bits: the
// model's owner and group where this user may give them (only root gives the owner, a member of
// the group the group), its permission bits and its access ACL, whatever this user's umask, so that
// whoever may read or write the model may do so with the file too, and nobody more. The whole ACL
// is set, so that no entry that the folder's default ACL gave the file stays; each entry keeps what
// the model's mask let it have, and the file's mask is never empty while it has named entries.
// Where the owner is not given, an ACL entry gives the model's owner what the model's owner class
// had (with `extra`), and the file's owner (this user) has what it had on the model; where the
// group is not given, a named group entry gives the model's group what it had, and the file's own
// group only what every group and all others had on the model. On a file system without ACLs only
// permission bits are given: the group and other classes then keep only what every named entry
// that falls back to them had. Asks FileOpSeam for FileOp::Permissions and tells the recorder; 0 or
// the errno value.
int adoptAccess(int fd, const QByteArray& path, int modelFd, const struct stat& model, mode_t extra);

}
