// QVDBOrder::TrueFirst: a compare step on a computed bool that puts the
// records for which it is true first (the mirror of QVDBOrder::By). Used in
// compare chains beside the steps of qvdbkind.h; owns nothing.
#pragma once

#include "qvdbkind.h"

namespace QVDBOrder {

template <auto Getter>
struct TrueFirst {
    static int Compare(void const* a, void const* b) { return -By<Getter>::Compare(a, b); }
};

} // namespace QVDBOrder
