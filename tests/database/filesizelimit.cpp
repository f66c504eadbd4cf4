/*
 * Lowers this process's soft file-size limit and ignores SIGXFSZ for the object's lifetime. The
 * destructor restores both only when the constructor finished every step.
 */
#include "filesizelimit.h"

CFileSizeLimit::CFileSizeLimit(qint64 bytes)
{
    if (getrlimit(RLIMIT_FSIZE, &m_before) != 0)
        return;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    if (sigaction(SIGXFSZ, &ignore, &m_signalBefore) != 0)
        return;
    rlimit lowered = m_before;
    lowered.rlim_cur = static_cast<rlim_t>(bytes);
    m_active = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    // A failed lowering also puts the old signal action back, so nothing stays changed.
    if (!m_active)
        sigaction(SIGXFSZ, &m_signalBefore, nullptr);
}

CFileSizeLimit::~CFileSizeLimit()
{
    if (!m_active)
        return;
    setrlimit(RLIMIT_FSIZE, &m_before);
    sigaction(SIGXFSZ, &m_signalBefore, nullptr);
}

bool CFileSizeLimit::isActive() const
{
    return m_active;
}
