/*
 * Carries a pick from one process to another over a Unix stream socket. SendPick connects without
 * blocking, checks that the listener runs as this user, writes a length-prefixed frame and waits
 * for a one-byte answer, all under one deadline. PickReceiver binds and listens at the endpoint,
 * replacing the file there only when it is a socket that refuses connections, and records that
 * file's device and inode so its destructor removes only that file. Receive accepts senders one
 * after another and hands each to ReadFrame, which answers once the whole block is in.
 */
#include "platform/pick_channel.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>

#include "platform/errors.h"
#include "platform/folders.h"
#include "platform/io_error.h"
#include "platform/paths.h"
#include "platform/socket_io.h"
#include "platform/unique_fd.h"

namespace platform {
namespace {

// How long one sender may take to deliver its frame once accepted.
constexpr std::chrono::seconds kFrameTime(1);
// The byte sent back once a whole block has arrived; SendPick only checks that one byte comes, not
// what it is.
constexpr char kAnswer = 1;

int NewSocket() {
  // Non-blocking, so connect returns at once and every wait is bounded by the caller's deadline;
  // close-on-exec keeps the socket out of programs this process starts.
  return socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

sockaddr_un AddressOf(const std::string& endpoint) {
  sockaddr_un address;
  if (!MakeUnixAddress(endpoint, address)) {
    throw EInOutError("The path " + endpoint + " is too long for a socket", ENAMETOOLONG);
  }
  return address;
}

// A non-blocking connect either succeeds at once or reports EINPROGRESS; then the outcome shows as
// writability, and SO_ERROR tells whether the connection was actually made.
bool Connect(int fd, const sockaddr_un& address, Deadline deadline) {
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return true;
  if (errno != EINPROGRESS) return false;  // nobody there, refused, or the queue is full
  int error = 0;
  socklen_t length = sizeof error;
  return WaitFor(fd, POLLOUT, deadline) &&
         getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

// A socket file whose receiver is gone refuses connections.
bool IsStaleSocket(const sockaddr_un& address) {
  // A successful connect or any error other than ECONNREFUSED counts as not stale, so such a
  // socket file is left in place.
  UniqueFd probe(NewSocket());
  return probe.Valid() &&
         connect(probe.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 &&
         errno == ECONNREFUSED;
}

bool PeerIsThisUser(int fd) {
  ucred peer{};
  socklen_t length = sizeof peer;
  // A failed query counts as another user, so the peer is refused.
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == getuid();
}

std::optional<std::string> ReadFrame(int fd) {
  // One deadline covers header, block and answer, so a sender that sends slowly cannot hold the
  // receiver past a second.
  Deadline deadline = DeadlineAfter(kFrameTime);
  unsigned char header[4];
  if (!ReceiveExact(fd, reinterpret_cast<char*>(header), sizeof header, deadline)) {
    return std::nullopt;
  }
  // Little-endian: bytes 10 00 00 00 give 16. The top byte is cast first so that shifting it by 24
  // cannot overflow int.
  std::uint32_t length =
      header[0] | header[1] << 8 | header[2] << 16 | static_cast<std::uint32_t>(header[3]) << 24;
  // Checked before the string is allocated, so a bogus length near 4 GiB reserves nothing.
  if (length > kMaxPickBlock) return std::nullopt;
  std::string block(length, '\0');
  if (!ReceiveExact(fd, block.data(), block.size(), deadline)) return std::nullopt;
  SendAll(fd, std::string_view(&kAnswer, 1), deadline);  // the sender may be gone: no matter
  return block;
}

}  // namespace

// Postcode "06101" and address "A" give 06101, CR LF, A, then two zero bytes: 10 bytes, as the
// reserve counts.
std::string BuildPickBlock(std::string_view postcodeCp949, std::string_view addressCp949) {
  std::string block;
  block.reserve(postcodeCp949.size() + addressCp949.size() + 4);
  block.append(postcodeCp949).append("\r\n").append(addressCp949);
  block.append(2, '\0');
  return block;
}

PickTexts SplitPickBlock(std::string_view block) {
  std::string_view texts = block;
  // Only one pair of trailing zeros is dropped; a block ending in three zeros keeps one in the
  // address.
  if (texts.ends_with(std::string_view("\0\0", 2))) texts.remove_suffix(2);
  // The split is at the first CR LF, so any later CR LF stays inside the address.
  const std::size_t separator = texts.find("\r\n");
  if (separator == std::string_view::npos) return {std::string(texts), ""};
  return {std::string(texts.substr(0, separator)), std::string(texts.substr(separator + 2))};
}

std::string PickEndpoint() {
  return JoinPath(RuntimeFolder(), "TFAddrInput");
}

bool SendPick(const std::string& endpoint, std::string_view block,
              std::chrono::milliseconds answerTimeout) {
  sockaddr_un address;
  // A block the receiver would refuse is not sent at all.
  if (block.size() > kMaxPickBlock || !MakeUnixAddress(endpoint, address)) return false;
  UniqueFd fd(NewSocket());
  Deadline deadline = DeadlineAfter(answerTimeout);
  if (!fd.Valid() || !Connect(fd.Get(), address, deadline)) return false;
  // A pick says where the user lives; it goes to a listener of this user's only.
  if (!PeerIsThisUser(fd.Get())) return false;
  std::uint32_t length = static_cast<std::uint32_t>(block.size());
  std::string frame;
  frame.reserve(4 + block.size());
  // The length goes out lowest byte first, matching how ReadFrame rebuilds it: 300 gives 2C 01 00
  // 00.
  for (int shift = 0; shift < 32; shift += 8) frame.push_back(static_cast<char>(length >> shift));
  frame.append(block);
  char answer;
  // True only once the answer byte arrives, which ReadFrame sends after it has the whole block.
  return SendAll(fd.Get(), frame, deadline) && ReceiveExact(fd.Get(), &answer, 1, deadline);
}

PickReceiver::PickReceiver(std::string endpoint) : FEndpoint(std::move(endpoint)) {
  const sockaddr_un address = AddressOf(FEndpoint);
  UniqueFd fd(NewSocket());
  if (!fd.Valid()) ThrowInOutError(errno);
  auto bindTo = [&] {
    return bind(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  };
  // EADDRINUSE on a socket file that refuses connections means its receiver died without removing
  // it; only then is the file unlinked and the bind tried again. A live socket or any other file
  // is reported instead.
  if (!bindTo()) {
    int err = errno;
    struct stat info;
    // lstat judges a link at the endpoint as itself, so a link is never taken for a stale socket.
    bool stale = err == EADDRINUSE && lstat(FEndpoint.c_str(), &info) == 0 &&
                 S_ISSOCK(info.st_mode) && IsStaleSocket(address);
    if (!stale) throw EInOutError("Cannot receive picks at " + FEndpoint, err);
    unlink(FEndpoint.c_str());
    if (!bindTo()) ThrowInOutError(errno);
  }
  struct stat info;
  // A failure after bind removes the socket file just made, so nothing is left at the endpoint.
  if (listen(fd.Get(), 16) != 0 || lstat(FEndpoint.c_str(), &info) != 0) {
    int err = errno;
    unlink(FEndpoint.c_str());
    ThrowInOutError(err);
  }
  // The destructor unlinks the path only while it still names this file, so a socket another
  // receiver later put there is kept.
  FDevice = info.st_dev;
  FInode = info.st_ino;
  // Moved in last, so a throw above closes the descriptor through the local UniqueFd.
  FFd = std::move(fd);
}

PickReceiver::~PickReceiver() {
  FFd.Close();
  struct stat info;
  if (lstat(FEndpoint.c_str(), &info) == 0 && info.st_dev == FDevice && info.st_ino == FInode) {
    unlink(FEndpoint.c_str());
  }
}

std::optional<std::string> PickReceiver::Receive(std::chrono::milliseconds timeout) {
  Deadline deadline = DeadlineAfter(timeout);
  // A peer that cannot be accepted, runs as another user or sends a bad frame is dropped, and the
  // loop waits again under the same overall deadline.
  while (WaitFor(FFd.Get(), POLLIN, deadline)) {
    UniqueFd peer(accept4(FFd.Get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
    if (!peer.Valid() || !PeerIsThisUser(peer.Get())) continue;
    if (std::optional<std::string> block = ReadFrame(peer.Get())) return block;
  }
  return std::nullopt;
}

}  // namespace platform
