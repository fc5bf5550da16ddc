#pragma once
// The database library's file layer over the system's own, refusing on request what a
// storage refuses: a folder made read-only (no journal, no new file can be made beside the
// save), a full disk, a failing disk. chmod does not stop the superuser the tests run as in
// CI; this does. While installed it is the default for every connection opened after.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <cstring>

#include <ostream>

namespace store_test {

class FaultVfs {
public:
    enum class Fault { none, readOnlyFolder, diskFull, ioError };

    FaultVfs() {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "kinoko-fault";
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &FaultVfs::open;
        vfs_.pNext = nullptr;
        EXPECT_EQ(sqlite3_vfs_register(&vfs_, 1), SQLITE_OK);
    }
    ~FaultVfs() { sqlite3_vfs_unregister(&vfs_); }
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

    void set(Fault fault) { fault_ = fault; }
    friend void PrintTo(Fault f, std::ostream* out) {
        const char* names[] = {"none", "readOnlyFolder", "diskFull", "ioError"};
        *out << names[static_cast<int>(f)];
    }

private:
    struct File {
        sqlite3_file base;
        FaultVfs* owner;
        sqlite3_file* real;  // the system's file, right after this header
    };

    static FaultVfs& of(sqlite3_vfs* vfs) { return *static_cast<FaultVfs*>(vfs->pAppData); }
    static File& of(sqlite3_file* f) { return *reinterpret_cast<File*>(f); }
    static sqlite3_file* real(sqlite3_file* f) { return of(f).real; }

    static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
        FaultVfs& self = of(vfs);
        File& file = of(f);
        std::memset(&file, 0, sizeof file);
        if (self.fault_ == Fault::readOnlyFolder) {
            // What the system's layer answers when the folder will not take the journal.
            if (flags & SQLITE_OPEN_MAIN_JOURNAL) return SQLITE_READONLY_DIRECTORY;
            int exists = 0;
            if ((flags & SQLITE_OPEN_CREATE) && name &&
                self.real_->xAccess(self.real_, name, SQLITE_ACCESS_EXISTS, &exists) == SQLITE_OK && !exists)
                return SQLITE_CANTOPEN;
        }
        file.owner = &self;
        file.real = reinterpret_cast<sqlite3_file*>(&file + 1);
        const int rc = self.real_->xOpen(self.real_, name, file.real, flags, outFlags);
        if (file.real->pMethods) file.base.pMethods = &methods;
        return rc;
    }

    static int write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
        switch (of(f).owner->fault_.load()) {
            case Fault::diskFull:
                return SQLITE_FULL;
            case Fault::ioError:
                return SQLITE_IOERR_WRITE;
            default:
                return real(f)->pMethods->xWrite(real(f), data, amount, offset);
        }
    }
    static int close(sqlite3_file* f) {
        const int rc = real(f)->pMethods->xClose(real(f));
        of(f).base.pMethods = nullptr;
        return rc;
    }
    static int read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
        return real(f)->pMethods->xRead(real(f), data, amount, offset);
    }
    static int truncate(sqlite3_file* f, sqlite3_int64 size) {
        return real(f)->pMethods->xTruncate(real(f), size);
    }
    static int sync(sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
    static int fileSize(sqlite3_file* f, sqlite3_int64* size) {
        return real(f)->pMethods->xFileSize(real(f), size);
    }
    static int lock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
    static int unlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
    static int checkReservedLock(sqlite3_file* f, int* out) {
        return real(f)->pMethods->xCheckReservedLock(real(f), out);
    }
    static int fileControl(sqlite3_file* f, int op, void* arg) {
        return real(f)->pMethods->xFileControl(real(f), op, arg);
    }
    static int sectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
    static int deviceCharacteristics(sqlite3_file* f) {
        return real(f)->pMethods->xDeviceCharacteristics(real(f));
    }

    // Version 1: the save runs with a rollback journal, no shared memory and no mapping.
    static constexpr sqlite3_io_methods methods = {
        1,    &close, &read, &write, &truncate, &sync, &fileSize, &lock, &unlock, &checkReservedLock,
        &fileControl, &sectorSize, &deviceCharacteristics, nullptr, nullptr, nullptr, nullptr, nullptr,
        nullptr};

    sqlite3_vfs* real_;
    sqlite3_vfs vfs_;
    std::atomic<Fault> fault_{Fault::none};
};

}  // namespace store_test
