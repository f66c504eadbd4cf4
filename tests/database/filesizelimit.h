#pragma once

#include <QtGlobal>

#include <csignal>
#include <sys/resource.h>

// Every write of this process past the given size of a file fails, as on a full disk, for as
// long as the object lives: the file-size limit is lowered, and the signal it raises ignored,
// so the write returns "file too large" instead.
class CFileSizeLimit
{
public:
    explicit CFileSizeLimit(qint64 bytes);
    ~CFileSizeLimit();
    CFileSizeLimit(const CFileSizeLimit&) = delete;
    CFileSizeLimit& operator=(const CFileSizeLimit&) = delete;

    bool isActive() const;

private:
    rlimit m_before{};
    struct sigaction m_signalBefore {};
    bool m_active = false;
};
