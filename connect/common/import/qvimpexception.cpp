/*
 * Each constructor only hands its argument to its base, so the message ends up in XException with
 * code 0, and the types differ solely in which catch clause takes them.
 */
#include "qvimpexception.h"

EQVImpException::EQVImpException(XString const& message) : XException(message.Get(), 0) {}

EQVImpException::EQVImpException(EQVImpException const& other) : XException(other) {}

EQVImpException::~EQVImpException() {}

EQVImpWarning::EQVImpWarning(XString const& message) : EQVImpException(message) {}

EQVImpWarning::EQVImpWarning(EQVImpWarning const& other) : EQVImpException(other) {}

EQVImpError::EQVImpError(XString const& message) : EQVImpException(message) {}

EQVImpError::EQVImpError(EQVImpError const& other) : EQVImpException(other) {}

EQVImpFatalError::EQVImpFatalError(XString const& message) : EQVImpException(message) {}
