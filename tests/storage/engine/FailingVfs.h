#pragma once

#include <sqlite3.h>
#include <functional>

// A disk that fails on purpose: an SQLite VFS over the default one, made the
// default while the guard lives, whose every file passes its calls through
// until armed. Armed, the n-th write from then on fails with the chosen code;
// with `lasting` every later write fails too, as on a disk that stays full.
// Connections opened while it lives use it, so create it before the
// database is opened and keep it until the database is closed.
class FailingVfs {
public:
    FailingVfs()
    {
        s_self = this;
        m_real = sqlite3_vfs_find(nullptr);
        m_vfs = *m_real;
        m_vfs.zName = "failing-disk";
        m_vfs.szOsFile = int(sizeof(File)) + m_real->szOsFile;
        m_vfs.xOpen = &open;
        m_vfs.pNext = nullptr;
        sqlite3_vfs_register(&m_vfs, 1);
    }
    ~FailingVfs()
    {
        sqlite3_vfs_unregister(&m_vfs);
        sqlite3_vfs_register(m_real, 1);
        s_self = nullptr;
    }
    FailingVfs(const FailingVfs&) = delete;
    FailingVfs& operator=(const FailingVfs&) = delete;

    void failWrite(int n, int code, bool lasting)
    {
        m_writes = 0;
        m_failAt = n;
        m_code = code;
        m_lasting = lasting;
        m_failed = false;
    }
    void heal() { m_failAt = 0; }
    // Writes since failWrite(); failWrite(INT_MAX, ...) only counts them.
    int writes() const { return m_writes; }
    // Called before each counted write, as if the program were stopped there.
    void onWrite(std::function<void()> hook) { m_hook = std::move(hook); }
    // Whether an armed write has failed since failWrite().
    bool failed() const { return m_failed; }

private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real; // follows this header in the same allocation
    };

    static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
    {
        File* f = reinterpret_cast<File*>(file);
        f->real = reinterpret_cast<sqlite3_file*>(f + 1);
        const int rc = s_self->m_real->xOpen(s_self->m_real, name, f->real, flags, outFlags);
        if (rc != SQLITE_OK || !f->real->pMethods) {
            f->base.pMethods = nullptr;
            return rc;
        }
        static sqlite3_io_methods methods;
        methods = *f->real->pMethods;
        methods.xClose = [](sqlite3_file* x) { return real(x)->pMethods->xClose(real(x)); };
        methods.xRead = [](sqlite3_file* x, void* b, int n, sqlite3_int64 o) { return real(x)->pMethods->xRead(real(x), b, n, o); };
        methods.xWrite = [](sqlite3_file* x, const void* b, int n, sqlite3_int64 o) {
            if (s_self->shouldFail())
                return s_self->m_code;
            return real(x)->pMethods->xWrite(real(x), b, n, o);
        };
        methods.xTruncate = [](sqlite3_file* x, sqlite3_int64 size) { return real(x)->pMethods->xTruncate(real(x), size); };
        // What lasts on the disk is not what these tests look at: no flushes
        // keeps them quick.
        methods.xSync = [](sqlite3_file*, int) { return SQLITE_OK; };
        methods.xFileSize = [](sqlite3_file* x, sqlite3_int64* size) { return real(x)->pMethods->xFileSize(real(x), size); };
        methods.xLock = [](sqlite3_file* x, int level) { return real(x)->pMethods->xLock(real(x), level); };
        methods.xUnlock = [](sqlite3_file* x, int level) { return real(x)->pMethods->xUnlock(real(x), level); };
        methods.xCheckReservedLock = [](sqlite3_file* x, int* out) { return real(x)->pMethods->xCheckReservedLock(real(x), out); };
        methods.xFileControl = [](sqlite3_file* x, int op, void* arg) { return real(x)->pMethods->xFileControl(real(x), op, arg); };
        methods.xSectorSize = [](sqlite3_file* x) { return real(x)->pMethods->xSectorSize(real(x)); };
        methods.xDeviceCharacteristics = [](sqlite3_file* x) { return real(x)->pMethods->xDeviceCharacteristics(real(x)); };
        // No shared memory and no memory mapping: the program keeps a
        // rollback journal and reads through xRead.
        methods.iVersion = 1;
        f->base.pMethods = &methods;
        return SQLITE_OK;
    }

    bool shouldFail()
    {
        if (m_failAt <= 0)
            return false;
        ++m_writes;
        if (m_hook)
            m_hook();
        const bool fail = m_writes == m_failAt || (m_lasting && m_writes > m_failAt);
        m_failed = m_failed || fail;
        return fail;
    }

    static inline FailingVfs* s_self = nullptr;
    sqlite3_vfs* m_real = nullptr;
    sqlite3_vfs m_vfs{};
    int m_writes = 0;
    int m_failAt = 0;
    int m_code = SQLITE_FULL;
    bool m_lasting = false;
    bool m_failed = false;
    std::function<void()> m_hook;
};
