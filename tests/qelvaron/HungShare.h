#pragma once
// A file system of the test's own over /dev/fuse whose reads stop being answered.
#include <fcntl.h>
#include <linux/fuse.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qeltest {

namespace fs = std::filesystem;

// A share that stops answering (an unreachable network drive, a user-space file system whose
// program hangs): a file system of this process's own over /dev/fuse holding one regular file,
// slow.bin, of `size` bytes, whose reads are never answered. Nothing where /dev/fuse cannot be
// mounted. With `hangOnce` given, reads are answered (zeros) until a file of that path exists;
// with `looksHang` too, so are looks at the file (its name, its attributes) and opening it.
// Made with a change instead, the share answers every read, and once the file's data was read its
// attributes tell the change: another program wrote the file while it was read.
class HungShare {
 public:
  enum class AfterRead { Grown, WrittenAgainToItsSize };

  HungShare(const fs::path& folder, uint64_t size, fs::path hangOnce = {}, bool looksHang = false)
      : size_(size), hangOnce_(std::move(hangOnce)), looksHang_(looksHang) {
    Mount(folder);
  }
  HungShare(const fs::path& folder, uint64_t size, AfterRead change) : size_(size), change_(change) { Mount(folder); }
  bool Mounted() const { return mounted_; }

 private:
  void Mount(const fs::path& folder) {
    fd_ = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (fd_ < 0) return;
    const std::string options = "fd=" + std::to_string(fd_) + ",rootmode=40000,user_id=0,group_id=0";
    if (::mount("qvshare", folder.c_str(), "fuse", MS_NOSUID | MS_NODEV, options.c_str()) != 0) return;
    mounted_ = true;
    // The server is a process of its own that ends with the thread that made it: a read it
    // never answers holds its reader until the server's descriptor is closed, even when killed.
    const pid_t maker = getpid();
    if (fork() == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() != maker) _exit(0);
      Serve();
      _exit(0);
    }
    ::close(fd_);
  }
  void Attr(uint64_t node, fuse_attr& attr) const {
    attr = {};
    attr.ino = node;
    attr.mode = node == 1 ? (S_IFDIR | 0755) : (S_IFREG | 0644);
    attr.nlink = node == 1 ? 2 : 1;
    attr.size = node == 1 ? 0 : size_;
    if (node != 1 && read_ && change_ == AfterRead::Grown) attr.size += 1;
    if (node != 1 && read_ && change_ == AfterRead::WrittenAgainToItsSize) attr.mtime = 1;
    attr.blocks = (attr.size + 511) / 512;
    attr.blksize = 4096;
  }
  void Reply(uint64_t unique, int error, const void* body = nullptr, std::size_t size = 0) const {
    std::vector<char> out(sizeof(fuse_out_header) + size);
    fuse_out_header header{static_cast<uint32_t>(out.size()), error, unique};
    std::memcpy(out.data(), &header, sizeof header);
    if (size > 0) std::memcpy(out.data() + sizeof header, body, size);
    [[maybe_unused]] ssize_t written = ::write(fd_, out.data(), out.size());
  }
  void Serve() {
    std::vector<char> buffer(1 << 20);
    for (;;) {
      const ssize_t got = ::read(fd_, buffer.data(), buffer.size());
      if (got < static_cast<ssize_t>(sizeof(fuse_in_header))) {
        if (got < 0 && errno == EINTR) continue;
        return;
      }
      fuse_in_header in;
      std::memcpy(&in, buffer.data(), sizeof in);
      const char* body = buffer.data() + sizeof in;
      const bool looked = in.opcode == FUSE_LOOKUP || in.opcode == FUSE_GETATTR || in.opcode == FUSE_OPEN;
      if (looksHang_ && looked && Stopped()) continue;
      switch (in.opcode) {
        case FUSE_INIT: {
          fuse_init_in init;
          std::memcpy(&init, body, sizeof init);
          fuse_init_out out{};
          out.major = FUSE_KERNEL_VERSION;
          out.minor = std::min<uint32_t>(init.minor, FUSE_KERNEL_MINOR_VERSION);
          out.max_readahead = init.max_readahead;
          out.max_write = 4096;
          Reply(in.unique, 0, &out, sizeof out);
          break;
        }
        case FUSE_LOOKUP: {
          if (in.nodeid != 1 || std::string(body) != "slow.bin") {
            Reply(in.unique, -ENOENT);
            break;
          }
          fuse_entry_out out{};
          out.nodeid = 2;
          Attr(2, out.attr);
          Reply(in.unique, 0, &out, sizeof out);
          break;
        }
        case FUSE_GETATTR: {
          fuse_attr_out out{};
          Attr(in.nodeid, out.attr);
          Reply(in.unique, 0, &out, sizeof out);
          break;
        }
        case FUSE_OPEN: {
          fuse_open_out out{};
          out.fh = 1;
          out.open_flags = FOPEN_DIRECT_IO;
          Reply(in.unique, 0, &out, sizeof out);
          break;
        }
        case FUSE_READ: {
          if (Stopped()) break;
          fuse_read_in read;
          std::memcpy(&read, body, sizeof read);
          const uint64_t left = read.offset < size_ ? size_ - read.offset : 0;
          Reply(in.unique, 0, std::vector<char>(std::min<uint64_t>(left, read.size), 0).data(),
                std::min<uint64_t>(left, read.size));
          read_ = true;
          break;
        }
        case FUSE_INTERRUPT:  // nor does it answer this
        case FUSE_FORGET:
        case FUSE_BATCH_FORGET: break;
        case FUSE_FLUSH:
        case FUSE_RELEASE: Reply(in.unique, 0); break;
        default: Reply(in.unique, -ENOSYS);
      }
    }
  }

  // Whether the share stopped answering.
  bool Stopped() const { return !change_ && (hangOnce_.empty() || fs::exists(hangOnce_)); }

  uint64_t size_;
  fs::path hangOnce_;
  bool looksHang_ = false;
  std::optional<AfterRead> change_;
  bool read_ = false;  // the file's data was read (kept by the serving process)
  int fd_ = -1;
  bool mounted_ = false;
};

}  // namespace qeltest
