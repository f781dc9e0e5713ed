/*
 * Defines the two destructors out of line, adding nothing to the base classes' cleanup.
 */
#include "qvdbpersonsection.h"

QVDBPersonSection::~QVDBPersonSection() {}

QVDBPersonSectionTable::~QVDBPersonSectionTable() {}
