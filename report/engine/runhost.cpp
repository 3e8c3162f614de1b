/*
 * Defines RunHost's destructor and its default message display through Prompts.
 */
#include "runhost.h"

#include "prompts.h"

RunHost::~RunHost() = default;

void RunHost::showMessage(const QString &text)
{
    Prompts::instance().ShowMessage(text);
}
