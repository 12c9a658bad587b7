#pragma once

/// Raises a flag, plain or atomic, for its own lifetime and then gives it back the value it had.
template <class Flag>
class ScopedFlag {
public:
    explicit ScopedFlag(Flag& flag) : m_flag(flag), m_wasSet(flag) { m_flag = true; }
    ~ScopedFlag() { m_flag = m_wasSet; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    Flag& m_flag;
    const bool m_wasSet;
};
