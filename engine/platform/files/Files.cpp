/*
 * Writes files so that a reader finds the old or the new content whole, and names the leftovers
 * and damaged files that go with that. replaceFile runs write, flush, close, verify, rename and
 * folder flush in that order, one ok flag skipping the steps after a failure. The mark it puts in
 * temporary names is what isTemporaryName and removeStaleTemporaries later look for. The data
 * folder is one process-wide path held in a function-local static.
 */
#include "engine/platform/files/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace engine {

namespace {
std::filesystem::path& folder() {
    static std::filesystem::path path;
    return path;
}

constexpr const char* kTemporaryMark = ".partial-";

// Reads errno when called, so it has to run before another system call, such as the close or
// unlink in replaceFile, can overwrite it.
std::string systemError(const std::string& what) { return what + ": " + std::strerror(errno); }

bool writeAll(int fd, std::string_view bytes) {
    // write may take only part of the bytes: if 4 of 10 are accepted, the next round offers the
    // remaining 6. An interrupted call is retried, while a zero result counts as failure so the
    // loop cannot spin forever.
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(std::size_t(n));
    }
    return true;
}

// A rename is only durable once the folder that holds the names is on disk too.
void syncFolder(const std::filesystem::path& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

const std::filesystem::path& Files::persistentDataPath() { return folder(); }

void Files::setPersistentDataPath(std::filesystem::path path) { folder() = std::move(path); }

bool Files::isTemporaryName(const std::string& name) {
    return !name.empty() && name.front() == '.' && name.find(kTemporaryMark) != std::string::npos;
}

bool Files::replaceFile(const std::filesystem::path& target, std::string_view bytes, const Verifier& verify,
                        std::string& error) {
    const std::filesystem::path dir = target.parent_path();
    // Hidden, and with an extension of its own, so that folder scans never take it for a finished file.
    std::string pattern = (dir / ("." + target.filename().string() + kTemporaryMark + "XXXXXX")).string();
    // mkstemp overwrites the six X characters in place, so the real name can be copied from
    // pattern only after this call.
    int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        error = systemError("cannot create a file in " + dir.string());
        return false;
    }
    const std::filesystem::path temp = pattern;
    ::fchmod(fd, 0644);  // mkstemp makes it private; the file it replaces is an ordinary one
    bool ok = writeAll(fd, bytes);
    if (!ok) error = systemError("cannot write " + temp.string());
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        error = systemError("cannot flush " + temp.string() + " to disk");
    }
    // Closed even after a failure, but an earlier error message is kept.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = systemError("cannot close " + temp.string());
    }
    // Runs after the close and before the rename, so a refusal still leaves the old file in place.
    if (ok && verify && !verify(temp, error)) ok = false;
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        error = systemError("cannot move the new file to " + target.string());
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    syncFolder(dir);
    return true;
}

void Files::removeStaleTemporaries(const std::filesystem::path& dir) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (isTemporaryName(entry.path().filename().string())) std::filesystem::remove(entry.path(), ec);
    }
}

std::filesystem::path Files::corruptAsideName(const std::filesystem::path& path) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string base = path.string() + ".corrupt-" + stamp;
    std::filesystem::path aside = base;
    // Only picks a free name; moving the file is up to the caller. A second file damaged within
    // the same second gets the suffix "-2", the next "-3".
    for (int n = 2; std::filesystem::exists(aside); ++n) aside = base + "-" + std::to_string(n);
    return aside;
}

}  // namespace engine
