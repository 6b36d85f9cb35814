/*
 * Mounts a FUSE file system and serves it from a forked child that speaks the kernel's protocol by
 * hand. The child's loop reads one request at a time, then either drops it unanswered, which
 * leaves the caller waiting, or hands it to a handler that replies on the same descriptor. Names
 * lead to node numbers and those to contents, so a hard link is a second name for one node. These
 * tables fill only in the child's copy of the object, so the process that made the share steers it
 * through the files that the child looks for on disk.
 */
#pragma once
// A folder of the test's own over /dev/fuse that holds its files in memory and answers as a
// disk does until it is told to stop answering changes.
#include <dirent.h>
#include <fcntl.h>
#include <linux/fuse.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace qeltest {

// A share of one flat folder: files are made, written, linked, renamed and removed as on a disk,
// until the file `stopOnce` exists. From then on it answers looks, reads and the closing of files,
// but never a change (the making, writing, cutting, linking, renaming or removal of a file), as a
// network share whose server stopped taking writes. With `markError` given, marking a file (an
// extended attribute) fails with that error, as on a file system that keeps no marks for this
// person. Made with Stopping::Everything, from then on it answers nothing at all (not even the
// closing of a file), as a share whose server is gone. With `stopAfterRenameTo` given, the share
// makes `stopOnce` itself right after it renamed a file onto that name while the file `stopOnce`
// with ".armed" added exists. Nothing where /dev/fuse cannot be mounted.
class MemoryShare {
 public:
  enum class Stopping { Changes, Everything };

  // `stopOnce` must lie outside `folder`: the child itself checks for that file, and a path inside
  // the share would make it wait for its own answer.
  MemoryShare(const std::filesystem::path& folder, std::filesystem::path stopOnce, int markError = 0,
              Stopping stopping = Stopping::Changes, std::string stopAfterRenameTo = {})
      : stopOnce_(std::move(stopOnce)),
        markError_(markError),
        stopping_(stopping),
        stopAfterRenameTo_(std::move(stopAfterRenameTo)) {
    // Runs in the body, once all members are set, because the fork copies them into the child and
    // later changes in the parent would not reach it.
    Mount(folder);
  }
  bool Mounted() const { return mounted_; }

 private:
  struct Node {
    mode_t Mode = S_IFREG | 0644;
    uid_t Uid = 0;
    gid_t Gid = 0;
    // Count of names for this node. At zero the node still stays in `nodes_`, so a file that was
    // removed while open can be read and written further.
    uint32_t Links = 0;
    std::vector<char> Bytes;
    timespec Modified{}, Changed{};
  };

  void Mount(const std::filesystem::path& folder) {
    fd_ = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (fd_ < 0) return;
    // `rootmode` is octal and says the root is a directory; `allow_other` lets users other than
    // the mounting one in.
    const std::string options = "fd=" + std::to_string(fd_) + ",rootmode=40000,user_id=0,group_id=0,allow_other";
    if (::mount("qvmemory", folder.c_str(), "fuse", MS_NOSUID | MS_NODEV, options.c_str()) != 0) return;
    mounted_ = true;
    // Taken before the fork so that the child can compare it with its parent.
    const pid_t maker = getpid();
    // The parent closes its descriptor after this, which leaves the child's as the one that
    // counts: when the child ends, the kernel drops the connection and waiting callers get an
    // error instead of hanging on.
    if (fork() == 0) {
      // The signal comes when the thread that forked ends, so the share lives no longer than the
      // thread that constructed it.
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      // The death signal covers only a parent that dies after the call above; one that was gone
      // before it shows here as a different parent.
      if (getppid() != maker) _exit(0);
      // FUSE gives the root the number 1, which is why `next_` starts at 2.
      Node& root = nodes_[1];
      root.Mode = S_IFDIR | 01777;
      root.Links = 2;
      Serve();
      _exit(0);
    }
    ::close(fd_);
  }

  static timespec Now() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now;
  }

  void Attr(uint64_t id, fuse_attr& attr) {
    const Node& node = nodes_[id];
    attr = {};
    attr.ino = id;
    attr.mode = node.Mode;
    attr.nlink = node.Links;
    attr.uid = node.Uid;
    attr.gid = node.Gid;
    attr.size = node.Bytes.size();
    // Counted in units of 512 bytes, rounded up: 1000 bytes give (1000 + 511) / 512 = 2.
    attr.blocks = (attr.size + 511) / 512;
    attr.blksize = 4096;
    attr.mtime = node.Modified.tv_sec;
    attr.mtimensec = node.Modified.tv_nsec;
    attr.ctime = node.Changed.tv_sec;
    attr.ctimensec = node.Changed.tv_nsec;
    attr.atime = attr.mtime;
  }

  // `error` is zero or a negative errno, and `unique` ties the reply to its request. Header and
  // body go out in a single write, as the kernel takes each write as one whole reply.
  void Reply(uint64_t unique, int error, const void* body = nullptr, std::size_t size = 0) const {
    std::vector<char> out(sizeof(fuse_out_header) + size);
    fuse_out_header header{static_cast<uint32_t>(out.size()), error, unique};
    std::memcpy(out.data(), &header, sizeof header);
    if (size > 0) std::memcpy(out.data() + sizeof header, body, size);
    [[maybe_unused]] ssize_t written = ::write(fd_, out.data(), out.size());
  }

  // The validity times stay zero, so the kernel does not rely on a remembered entry but asks
  // again. With `opened` the reply to a create carries the open part right behind the entry.
  void ReplyEntry(uint64_t unique, uint64_t id, bool opened = false) {
    struct {
      fuse_entry_out Entry;
      fuse_open_out Open;
    } out{};
    out.Entry.nodeid = id;
    Attr(id, out.Entry.attr);
    // Direct I/O bypasses the page cache, so a program's write reaches the child at once and can
    // be held back there.
    out.Open.open_flags = FOPEN_DIRECT_IO;
    Reply(unique, 0, &out, opened ? sizeof out : sizeof out.Entry);
  }

  // Flush and release are left out so that closing still works after the stop, while fsync hangs.
  // A new changing request handled in `Answer` must be added here too, or it would still be
  // answered.
  static bool Changes(uint32_t opcode) {
    switch (opcode) {
      case FUSE_CREATE:
      case FUSE_MKNOD:
      case FUSE_WRITE:
      case FUSE_SETATTR:
      case FUSE_UNLINK:
      case FUSE_RENAME:
      case FUSE_RENAME2:
      case FUSE_LINK:
      case FUSE_FSYNC:
      case FUSE_SETXATTR:
      case FUSE_REMOVEXATTR: return true;
      default: return false;
    }
  }

  // Makes the node without a name; the caller enters the returned number in `names_`. Numbers only
  // grow, so one that the kernel still holds for a removed file does not come to mean another
  // file.
  uint64_t Make(const fuse_in_header& in, mode_t mode) {
    const uint64_t id = next_++;
    Node& node = nodes_[id];
    node.Mode = mode;
    node.Uid = in.uid;
    node.Gid = in.gid;
    node.Links = 1;
    node.Modified = node.Changed = Now();
    return id;
  }

  // Does nothing for an unknown name, which `Rename` relies on when its target is new. A file with
  // two links drops to one and stays reachable by its other name.
  void Unname(const std::string& name) {
    const auto found = names_.find(name);
    if (found == names_.end()) return;
    Node& node = nodes_[found->second];
    if (node.Links > 0) --node.Links;
    node.Changed = Now();
    names_.erase(found);
  }

  void Touch(Node& node) { node.Modified = node.Changed = Now(); }

  void Serve() {
    // One read returns one whole request, so the buffer must hold the largest write agreed in
    // FUSE_INIT (131072 bytes) plus its headers.
    std::vector<char> buffer(1 << 21);
    for (;;) {
      const ssize_t got = ::read(fd_, buffer.data(), buffer.size());
      // An interrupted read is tried again; any other failure, such as the one after an unmount,
      // ends the loop and with it the child.
      if (got < static_cast<ssize_t>(sizeof(fuse_in_header))) {
        if (got < 0 && errno == EINTR) continue;
        return;
      }
      fuse_in_header in;
      std::memcpy(&in, buffer.data(), sizeof in);
      const char* body = buffer.data() + sizeof in;
      const bool stops = stopping_ == Stopping::Everything || Changes(in.opcode);
      // FUSE_INIT is exempt because without that handshake no other request would be sent. The
      // file is looked for anew at each request, so removing it lets later requests through, but
      // those already dropped stay unanswered.
      if (stops && in.opcode != FUSE_INIT && std::filesystem::exists(stopOnce_)) continue;
      Answer(in, body);
    }
  }

  void Answer(const fuse_in_header& in, const char* body) {
    switch (in.opcode) {
      case FUSE_INIT: {
        fuse_init_in init;
        std::memcpy(&init, body, sizeof init);
        fuse_init_out out{};
        out.major = FUSE_KERNEL_VERSION;
        // The lower of the two minor versions is used, so that neither side expects more than the
        // other knows.
        out.minor = std::min<uint32_t>(init.minor, FUSE_KERNEL_MINOR_VERSION);
        out.max_readahead = init.max_readahead;
        // Allows writes of more than one page, up to `max_write`. Truncation on open is not
        // claimed as a feature, so the kernel sends it as a separate FUSE_SETATTR, which the stop
        // holds back.
        out.flags = FUSE_BIG_WRITES;
        out.max_write = 1 << 17;
        Reply(in.unique, 0, &out, sizeof out);
        break;
      }
      case FUSE_LOOKUP: {
        const auto found = names_.find(body);
        if (in.nodeid != 1 || found == names_.end()) Reply(in.unique, -ENOENT);
        else ReplyEntry(in.unique, found->second);
        break;
      }
      case FUSE_GETATTR: {
        fuse_attr_out out{};
        Attr(in.nodeid, out.attr);
        Reply(in.unique, 0, &out, sizeof out);
        break;
      }
      case FUSE_SETATTR: SetAttr(in, body); break;
      case FUSE_CREATE: {
        fuse_create_in create;
        std::memcpy(&create, body, sizeof create);
        const std::string name = body + sizeof create;
        if (names_.contains(name)) {
          if (create.flags & O_EXCL) {
            Reply(in.unique, -EEXIST);
            break;
          }
          ReplyEntry(in.unique, names_[name], true);
          break;
        }
        // The file type is set here and the umask applied by hand: mode 0666 with umask 022 gives
        // 0644.
        names_[name] = Make(in, S_IFREG | (create.mode & ~create.umask & 07777));
        ReplyEntry(in.unique, names_[name], true);
        break;
      }
      case FUSE_MKNOD: {
        fuse_mknod_in make;
        std::memcpy(&make, body, sizeof make);
        const std::string name = body + sizeof make;
        if (names_.contains(name)) {
          Reply(in.unique, -EEXIST);
          break;
        }
        names_[name] = Make(in, make.mode & ~make.umask);
        ReplyEntry(in.unique, names_[name]);
        break;
      }
      case FUSE_OPEN:
      case FUSE_OPENDIR: {
        // No file handle is given out; reads and writes find their file by node number.
        fuse_open_out out{};
        out.open_flags = in.opcode == FUSE_OPEN ? FOPEN_DIRECT_IO : 0;
        Reply(in.unique, 0, &out, sizeof out);
        break;
      }
      case FUSE_READ: {
        fuse_read_in read;
        std::memcpy(&read, body, sizeof read);
        const std::vector<char>& bytes = nodes_[in.nodeid].Bytes;
        // Both values are clamped to the contents: of 10 bytes, a read of 4 at offset 8 returns 2,
        // and one at offset 20 returns none, which means end of file.
        const uint64_t from = std::min<uint64_t>(read.offset, bytes.size());
        const uint64_t count = std::min<uint64_t>(bytes.size() - from, read.size);
        Reply(in.unique, 0, bytes.data() + from, count);
        break;
      }
      case FUSE_WRITE: {
        fuse_write_in write;
        std::memcpy(&write, body, sizeof write);
        Node& node = nodes_[in.nodeid];
        // A write past the end fills the gap with zeros: 5 bytes at offset 20 of a 10-byte file
        // make it 25 bytes long.
        if (node.Bytes.size() < write.offset + write.size) node.Bytes.resize(write.offset + write.size);
        std::memcpy(node.Bytes.data() + write.offset, body + sizeof write, write.size);
        Touch(node);
        fuse_write_out out{};
        out.size = write.size;
        Reply(in.unique, 0, &out, sizeof out);
        break;
      }
      case FUSE_READDIR: {
        fuse_read_in read;
        std::memcpy(&read, body, sizeof read);
        const std::vector<char> listed = Listing(read.offset, read.size);
        Reply(in.unique, 0, listed.data(), listed.size());
        break;
      }
      case FUSE_UNLINK: {
        if (!names_.contains(body)) {
          Reply(in.unique, -ENOENT);
          break;
        }
        Unname(body);
        Touch(nodes_[1]);
        Reply(in.unique, 0);
        break;
      }
      case FUSE_RENAME: Rename(in, body + sizeof(fuse_rename_in), 0); break;
      case FUSE_RENAME2: {
        fuse_rename2_in rename;
        std::memcpy(&rename, body, sizeof rename);
        Rename(in, body + sizeof rename, rename.flags);
        break;
      }
      case FUSE_LINK: {
        fuse_link_in link;
        std::memcpy(&link, body, sizeof link);
        const std::string name = body + sizeof link;
        if (names_.contains(name)) {
          Reply(in.unique, -EEXIST);
          break;
        }
        names_[name] = link.oldnodeid;
        ++nodes_[link.oldnodeid].Links;
        nodes_[link.oldnodeid].Changed = Now();
        Touch(nodes_[1]);
        ReplyEntry(in.unique, link.oldnodeid);
        break;
      }
      case FUSE_STATFS: {
        fuse_statfs_out out{};
        // A fixed answer of 1048576 free blocks of 4096 bytes, 4 GiB, whatever the files hold.
        out.st.blocks = out.st.bfree = out.st.bavail = 1 << 20;
        out.st.files = out.st.ffree = 1 << 20;
        out.st.bsize = out.st.frsize = 4096;
        out.st.namelen = 255;
        Reply(in.unique, 0, &out, sizeof out);
        break;
      }
      // With `markError_` zero this reports success but stores nothing; reading a mark answers
      // ENODATA either way.
      case FUSE_SETXATTR: Reply(in.unique, -markError_); break;
      case FUSE_GETXATTR:
      case FUSE_REMOVEXATTR: Reply(in.unique, -ENODATA); break;
      case FUSE_LISTXATTR: {
        fuse_getxattr_in asked;
        std::memcpy(&asked, body, sizeof asked);
        fuse_getxattr_out out{};
        // Size zero asks how much room the list needs, and the answer is zero; otherwise the empty
        // list itself is sent.
        if (asked.size == 0) Reply(in.unique, 0, &out, sizeof out);
        else Reply(in.unique, 0);
        break;
      }
      // The kernel expects no reply to a forget, and an interrupt may be ignored.
      case FUSE_INTERRUPT:
      case FUSE_FORGET:
      case FUSE_BATCH_FORGET: break;
      case FUSE_FLUSH:
      case FUSE_RELEASE:
      case FUSE_RELEASEDIR:
      case FUSE_FSYNC:
      case FUSE_FSYNCDIR: Reply(in.unique, 0); break;
      // Tells the kernel that the operation is not supported; making a folder ends here, which
      // keeps the share flat.
      default: Reply(in.unique, -ENOSYS);
    }
  }

  void SetAttr(const fuse_in_header& in, const char* body) {
    fuse_setattr_in set;
    std::memcpy(&set, body, sizeof set);
    Node& node = nodes_[in.nodeid];
    if (set.valid & FATTR_SIZE) {
      node.Bytes.resize(set.size);
      Touch(node);
    }
    // Replaces the permission bits alone, as losing the type bits would turn the file into
    // something else.
    if (set.valid & FATTR_MODE) node.Mode = (node.Mode & S_IFMT) | (set.mode & 07777);
    if (set.valid & FATTR_UID) node.Uid = set.uid;
    if (set.valid & FATTR_GID) node.Gid = set.gid;
    // Must follow the size step, whose `Touch` would overwrite a time given in the same request.
    if (set.valid & FATTR_MTIME) node.Modified = {static_cast<time_t>(set.mtime), set.mtimensec};
    node.Changed = Now();
    fuse_attr_out out{};
    Attr(in.nodeid, out.attr);
    Reply(in.unique, 0, &out, sizeof out);
  }

  void Rename(const fuse_in_header& in, const char* names, uint32_t flags) {
    const std::string from = names;
    // The two names lie one behind the other, each ended by a zero byte: after "a.tmp" the second
    // starts at offset 6.
    const std::string to = names + from.size() + 1;
    const auto found = names_.find(from);
    if (found == names_.end()) {
      Reply(in.unique, -ENOENT);
      return;
    }
    if ((flags & RENAME_NOREPLACE) && names_.contains(to)) {
      Reply(in.unique, -EEXIST);
      return;
    }
    // Only the no-replace flag is supported; exchanging two names, for instance, is refused before
    // anything changes.
    if (flags & ~RENAME_NOREPLACE) {
      Reply(in.unique, -EINVAL);
      return;
    }
    const uint64_t id = found->second;
    // Renaming a file onto itself must skip this, or `Unname` would take away its own name and
    // link.
    if (from != to) {
      Unname(to);
      names_.erase(from);
      names_[to] = id;
    }
    nodes_[id].Changed = Now();
    Touch(nodes_[1]);
    Reply(in.unique, 0);
    // The rename is already answered here, and as one loop serves all requests, none is handled
    // between that answer and the making of the stop file.
    std::filesystem::path armed = stopOnce_;
    armed += ".armed";
    if (!stopAfterRenameTo_.empty() && to == stopAfterRenameTo_ && std::filesystem::exists(armed))
      std::ofstream(stopOnce_) << "stop";
  }

  // The folder's entries from the `from`-th on, as many as `room` bytes hold.
  std::vector<char> Listing(uint64_t from, uint32_t room) const {
    std::vector<char> listed;
    uint64_t index = 0;
    for (const auto& [name, id] : names_) {
      if (index++ < from) continue;
      // Entries are padded to a multiple of 8 bytes: a 5-letter name needs 24 + 5 = 29, so it
      // takes 32.
      const std::size_t size = FUSE_DIRENT_ALIGN(FUSE_NAME_OFFSET + name.size());
      // An entry goes in whole or not at all; an empty result tells the kernel that the listing is
      // over.
      if (listed.size() + size > room) break;
      // `index` is already one past this entry, so it is the offset at which the kernel continues:
      // the first entry carries 1, and a call from 1 starts with the second.
      fuse_dirent entry{id, index, static_cast<uint32_t>(name.size()), DT_REG};
      const std::size_t at = listed.size();
      listed.resize(at + size, 0);
      std::memcpy(listed.data() + at, &entry, FUSE_NAME_OFFSET);
      std::memcpy(listed.data() + at + FUSE_NAME_OFFSET, name.data(), name.size());
    }
    return listed;
  }

  std::filesystem::path stopOnce_;
  // A positive errno, negated when it is sent.
  int markError_;
  Stopping stopping_;
  // A bare file name without a folder, as it is compared with the name in the request.
  std::string stopAfterRenameTo_;
  std::map<uint64_t, Node> nodes_;
  std::map<std::string, uint64_t> names_;
  uint64_t next_ = 2;
  // The parent's copy keeps the number after closing the descriptor, so only the child may use it.
  int fd_ = -1;
  bool mounted_ = false;
};

}  // namespace qeltest
