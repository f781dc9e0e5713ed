// The import's exceptions. Each says how much work it ends:
//   EQVImpWarning     the directive, header column or data line in hand;
//   EQVImpError       the work on the line in hand; reading goes on in the
//                     same file (ProcessImportFile logs it);
//   EQVImpFatalError  an internal inconsistency; ends the run, as a plain
//                     EQVImpException and every other XException do.
// All are thrown by value and caught by reference; the code is always 0.
#pragma once

#include "xexception.h"
#include "xstring.h"

class EQVImpException : public XException {
public:
    explicit EQVImpException(XString const& message);
    EQVImpException(EQVImpException const& other);
    ~EQVImpException() override;
};

class EQVImpWarning : public EQVImpException {
public:
    explicit EQVImpWarning(XString const& message);
    EQVImpWarning(EQVImpWarning const& other);
};

class EQVImpError : public EQVImpException {
public:
    explicit EQVImpError(XString const& message);
    EQVImpError(EQVImpError const& other);
};

class EQVImpFatalError : public EQVImpException {
public:
    explicit EQVImpFatalError(XString const& message);
};
