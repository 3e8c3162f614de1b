// Installs a Prompts implementation for the lifetime of a scope and restores the previous one.
//
// In a test, one line installs a fresh scripted double:
//     ScopedPrompts prompts;            // a ScriptedPrompts
//     prompts->answerNext(mrYes);
//     ...
//     QCOMPARE(prompts->messages(), QStringList{...});
#pragma once

#include "scriptedprompts.h"

#include <utility>

template <class P = ScriptedPrompts> class ScopedPrompts {
public:
    template <class... Args>
    explicit ScopedPrompts(Args &&...args)
        : m_prompts(std::forward<Args>(args)...), m_previous(Prompts::install(&m_prompts))
    {
    }
    ~ScopedPrompts() { Prompts::install(m_previous); }

    ScopedPrompts(const ScopedPrompts &) = delete;
    ScopedPrompts &operator=(const ScopedPrompts &) = delete;

    P *operator->() { return &m_prompts; }
    P &operator*() { return m_prompts; }

private:
    P m_prompts;
    Prompts *m_previous = nullptr;
};
