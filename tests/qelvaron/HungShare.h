#pragma once
// A file system of the test's own over /dev/fuse whose reads stop being answered.
#include <dirent.h>
#include <fcntl.h>
#include <linux/fuse.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace qeltest {

namespace fs = std::filesystem;

// A share that stops answering (an unreachable network drive, a user-space file system whose
// program hangs): a file system of this process's own over /dev/fuse holding one regular file,
// slow.bin, of `size` bytes, whose reads are never answered. Nothing where /dev/fuse cannot be
// mounted. With `hangOnce` given, reads are answered (zeros) until a file of that path exists;
// with `looksHang` too, so are looks at the file (its name, its attributes) and opening it. With
// `readDelay` given, every read is answered, each that long after it was asked (a slow share);
// with `hangOnce` too, until that file exists.
// `moreNames` are further files of the same size beside slow.bin, any bytes but '/' and 0 in their
// names; the folder lists them all.
// Made with a change instead, the share answers every read, and once the file's data was read its
// attributes tell the change: another program wrote the file while it was read. Made with
// LooksStop, the file starts as an ISO image does (a volume descriptor at sector 16), and once its
// data was read the share no longer answers looks at it nor opening it; made with LooksFail, it
// answers them with an error instead (a share that went away, as a file system that notices).
// Made with Making::Hangs, the share answers looks but never a read nor the making of a file.
class HungShare {
 public:
  enum class AfterRead { Grown, WrittenAgainToItsSize, LooksStop, LooksFail };
  enum class Making { Hangs };

  HungShare(const fs::path& folder, uint64_t size, fs::path hangOnce = {}, bool looksHang = false,
            std::chrono::milliseconds readDelay = {}, std::vector<std::string> moreNames = {})
      : size_(size), hangOnce_(std::move(hangOnce)), looksHang_(looksHang), readDelay_(readDelay) {
    names_.push_back("slow.bin");
    names_.insert(names_.end(), moreNames.begin(), moreNames.end());
    Mount(folder);
  }
  HungShare(const fs::path& folder, uint64_t size, AfterRead change) : size_(size), change_(change) {
    names_.push_back("slow.bin");
    Mount(folder);
  }
  // Files of `size` bytes starting with `head` (a sound file's header), `moreNames` beside
  // slow.bin, whose reads are answered until the file `hangOnce` exists.
  HungShare(const fs::path& folder, uint64_t size, fs::path hangOnce, std::string head,
            std::vector<std::string> moreNames)
      : size_(size), hangOnce_(std::move(hangOnce)), head_(std::move(head)) {
    names_.push_back("slow.bin");
    names_.insert(names_.end(), moreNames.begin(), moreNames.end());
    Mount(folder);
  }
  HungShare(const fs::path& folder, Making) : size_(0), makingHangs_(true) {
    names_.push_back("slow.bin");
    Mount(folder);
  }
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
      if (change_ == AfterRead::LooksStop && looked && read_) continue;
      if (change_ == AfterRead::LooksFail && looked && read_) {
        Reply(in.unique, -EIO);
        continue;
      }
      if (makingHangs_ && (in.opcode == FUSE_CREATE || in.opcode == FUSE_MKNOD)) continue;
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
          const auto named = std::find(names_.begin(), names_.end(), std::string(body));
          if (in.nodeid != 1 || named == names_.end()) {
            Reply(in.unique, -ENOENT);
            break;
          }
          fuse_entry_out out{};
          out.nodeid = 2 + static_cast<uint64_t>(named - names_.begin());
          Attr(out.nodeid, out.attr);
          Reply(in.unique, 0, &out, sizeof out);
          break;
        }
        case FUSE_OPENDIR: {
          fuse_open_out out{};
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
        case FUSE_RELEASEDIR: Reply(in.unique, 0); break;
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
          if (readDelay_.count() > 0) std::this_thread::sleep_for(readDelay_);
          if ((readDelay_.count() == 0 || !hangOnce_.empty()) && Stopped()) break;
          fuse_read_in read;
          std::memcpy(&read, body, sizeof read);
          const uint64_t left = read.offset < size_ ? size_ - read.offset : 0;
          const std::vector<char> bytes = Bytes(read.offset, std::min<uint64_t>(left, read.size));
          Reply(in.unique, 0, bytes.data(), bytes.size());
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

  // The file's bytes from `offset` on: zeros, and an ISO image's descriptor where it has one.
  std::vector<char> Bytes(uint64_t offset, uint64_t count) const {
    std::vector<char> bytes(count, 0);
    for (uint64_t index = offset; index < head_.size() && index < offset + count; ++index)
      bytes[index - offset] = head_[index];
    if (change_ != AfterRead::LooksStop && change_ != AfterRead::LooksFail) return bytes;
    static const char descriptor[] =
        "\x01"
        "CD001";
    const uint64_t at = 16 * 2048;
    for (uint64_t index = 0; index + 1 < sizeof descriptor; ++index)
      if (at + index >= offset && at + index < offset + count) bytes[at + index - offset] = descriptor[index];
    return bytes;
  }

  // The folder's entries from the `from`-th on, as many as `room` bytes hold.
  std::vector<char> Listing(uint64_t from, uint32_t room) const {
    std::vector<char> listed;
    for (uint64_t index = from; index < names_.size(); ++index) {
      const std::string& name = names_[index];
      const std::size_t size = FUSE_DIRENT_ALIGN(FUSE_NAME_OFFSET + name.size());
      if (listed.size() + size > room) break;
      fuse_dirent entry{2 + index, index + 1, static_cast<uint32_t>(name.size()), DT_REG};
      const std::size_t at = listed.size();
      listed.resize(at + size, 0);
      std::memcpy(listed.data() + at, &entry, FUSE_NAME_OFFSET);
      std::memcpy(listed.data() + at + FUSE_NAME_OFFSET, name.data(), name.size());
    }
    return listed;
  }

  // Whether the share stopped answering.
  bool Stopped() const { return !change_ && (hangOnce_.empty() || fs::exists(hangOnce_)); }

  uint64_t size_;
  std::vector<std::string> names_;
  fs::path hangOnce_;
  std::string head_;  // the bytes each file starts with
  bool looksHang_ = false;
  bool makingHangs_ = false;
  std::chrono::milliseconds readDelay_{};
  std::optional<AfterRead> change_;
  bool read_ = false;  // the file's data was read (kept by the serving process)
  int fd_ = -1;
  bool mounted_ = false;
};

}  // namespace qeltest
