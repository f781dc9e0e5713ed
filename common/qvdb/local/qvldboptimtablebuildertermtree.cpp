// The term tree of each calendar: parents inferred from the terms' dates
// when the import gave none, one root (a synthetic "All Terms" over several
// roots), the leaf terms numbered by name, every term's covered leaves, the
// parents' dates widened to their leaves, and the calendar's Terms,
// LeafTerms and RootTermIdx.
//
// A synthetic root belongs to no calendar. The next run finds the former
// roots parented by it; that parent counts as none while the tree is built
// (inference, children and roots), and the calendar's stored root is taken
// again when it is such a term that no earlier calendar of the run took, so
// that a re-run neither adds a term nor renumbers the leaves.
#include "qvldboptimtablebuilder.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "qvdbcalendar.h"
#include "qvdbterm.h"
#include "qvldbbuilderrecords.h"
#include "qvldbschooldatabase.h"

namespace {

constexpr uint32_t kNone = QVLDBOptimTableBuilder::kNone;

// Date order: none sorts before every date.
bool DateBefore(uint32_t a, uint32_t b) { return b != kNone && (a == kNone || a < b); }

uint32_t StartOf(QVDBTerm const* term) { return term->GetUInt32(QVDBTerm::kStartDate); }
uint32_t EndOf(QVDBTerm const* term) { return term->GetUInt32(QVDBTerm::kEndDate); }

// Inserts idx into the list kept in Name order (equal names in arrival order).
void InsertByName(std::vector<uint32_t>& list, uint32_t idx, std::vector<std::unique_ptr<QVDBTerm>> const& all)
{
    auto pos = std::upper_bound(list.begin(), list.end(), idx, [&](uint32_t a, uint32_t b) {
        return QVDBSchedParam::CompareName(all[a].get(), all[b].get()) < 0;
    });
    list.insert(pos, idx);
}

} // namespace

void QVLDBOptimTableBuilder::RecalcTermTree(uint32_t calIdx, QVDBTermTable* terms, uint32_t& rootIdx,
                                            uint32_t& termOwnerIdx)
{
    // Every term, by record index: the calendar phase's reading, or one of
    // our own when called alone. The calendar's own terms in record order.
    std::vector<std::unique_ptr<QVDBTerm>> ownReading;
    std::vector<std::unique_ptr<QVDBTerm>>& all = m_PhaseTerms.empty() ? ownReading : m_PhaseTerms;
    if (all.size() < terms->Count()) {
        uint32_t const count = terms->Count();
        for (uint32_t i = static_cast<uint32_t>(all.size()); i < count; ++i)
            all.emplace_back(terms->Get(i));
    }
    std::vector<uint32_t> mine;
    for (uint32_t i = 0; i < all.size(); ++i)
        if (all[i] && all[i]->GetOwnerIdx() == calIdx)
            mine.push_back(i);
    auto term = [&](uint32_t idx) -> QVDBTerm* { return idx < all.size() ? all[idx].get() : nullptr; };
    // The parent as the tree sees it: a parent of no calendar (a synthetic
    // root of an earlier run) counts as none.
    auto parentOf = [&](QVDBTerm const* t) {
        uint32_t const parent = t->GetParentTermIdx();
        QVDBTerm const* p = term(parent);
        return p && p->GetOwnerIdx() == kNone ? kNone : parent;
    };

    // 1. Parent inference.
    uint32_t bestStart = kNone, bestEnd = kNone, bestTerm = kNone, bestLength = 0;
    bool allDated = true, anyParent = false;
    for (uint32_t i : mine) {
        QVDBTerm const* t = all[i].get();
        uint32_t const start = StartOf(t), end = EndOf(t);
        if (start == kNone || end == kNone)
            allDated = false;
        if (parentOf(t) != kNone)
            anyParent = true;
        if (bestStart == kNone || bestEnd == kNone) {
            bestStart = start;
            bestEnd = end;
        }
        bool const startOutside = DateBefore(start, bestStart) || DateBefore(bestEnd, start);
        bool const endOutside = DateBefore(end, bestStart) || DateBefore(bestEnd, end);
        if (startOutside && endOutside) {
            bestTerm = kNone;
        } else if (end - start > bestLength) {
            bestTerm = i;
            bestStart = start;
            bestEnd = end;
            bestLength = end - start;
        }
    }
    if (allDated && !anyParent && bestTerm != kNone) {
        auto clampStart = [&](uint32_t d) { return DateBefore(d, bestStart) ? bestStart : d; };
        auto clampEnd = [&](uint32_t d) { return DateBefore(bestEnd, d) ? bestEnd : d; };
        for (uint32_t i : mine) {
            QVDBTerm* t = all[i].get();
            uint32_t const ts = clampStart(StartOf(t)), te = clampEnd(EndOf(t));
            uint32_t parent = kNone, distance = 0;
            for (uint32_t j : mine) {
                if (j == i)
                    continue;
                QVDBTerm const* u = all[j].get();
                uint32_t const us = clampStart(StartOf(u)), ue = clampEnd(EndOf(u));
                if (DateBefore(ts, us) || DateBefore(ue, te) || (us == ts && ue == te))
                    continue;
                uint32_t const d = (StartOf(t) - StartOf(u)) + (EndOf(u) - EndOf(t));
                if (parent == kNone || d < distance) {
                    parent = j;
                    distance = d;
                }
            }
            if (parent == kNone && i != bestTerm)
                parent = bestTerm;
            t->PutParentTermIdx(parent);
            terms->Put(t);
        }
    }

    // 2. Children, roots and leaves.
    std::vector<std::vector<uint32_t>> childrenOf(all.size());
    for (uint32_t u = 0; u < all.size(); ++u)
        if (all[u] && all[u]->GetParentTermIdx() < all.size())
            childrenOf[all[u]->GetParentTermIdx()].push_back(u);
    std::vector<uint32_t> roots, leaves;
    for (uint32_t i : mine) {
        QVDBTerm* t = all[i].get();
        t->GetChildTerms().RemoveAll();
        t->GetLeafOrdinals().RemoveAll();
        for (uint32_t u : childrenOf[i]) {
            if (u == i)
                continue;
            QVDBTerm const* child = all[u].get();
            if (child->GetOwnerIdx() != calIdx) {
                LogWarning(XString("Child Term ") + child->GetAdminKey() +
                           " is not owned by same Calendar as Parent Term " + t->GetAdminKey() +
                           ", ignoring relationship.");
            } else if (parentOf(t) == u) {
                LogError(XString("Child Term ") + child->GetAdminKey() + " has circular reference to Parent Term " +
                         t->GetAdminKey() + ", ignoring relationship.");
            } else {
                t->GetChildTerms().Add(u);
            }
        }
        if (parentOf(t) == kNone)
            InsertByName(roots, i, all);
        if (t->GetChildTerms().Count() == 0)
            InsertByName(leaves, i, all);
        terms->PutIfRawDifferent(t);
    }

    // 3. The root.
    if (roots.size() > 1 || (roots.empty() && m_FirstCalendarLeafTermCount == 0)) {
        std::unique_ptr<QVDBTerm> stored;
        {
            std::unique_ptr<QVDBCalendar> calendar(m_SchoolDB->m_CALE->Get(calIdx));
            uint32_t const previous = calendar ? calendar->GetRootTermIdx() : kNone;
            QVDBTerm const* candidate = term(previous);
            if (candidate && candidate->GetOwnerIdx() == kNone &&
                std::find(m_RootsTakenThisRun.begin(), m_RootsTakenThisRun.end(), previous) ==
                    m_RootsTakenThisRun.end())
                stored = std::move(all[previous]);
        }
        std::unique_ptr<QVDBTerm> root = stored ? std::move(stored) : std::make_unique<QVDBTerm>(m_SchoolDB);
        root->PutOwnerIdx(kNone);
        root->PutAdminKey("");
        root->PutCode("All");
        root->PutName("All Terms");
        root->SetDefinedExplicit();
        root->PutUInt32(QVDBTerm::kStartDate, kNone);
        root->PutUInt32(QVDBTerm::kEndDate, kNone);
        root->PutParentTermIdx(kNone);
        root->PutOrdinal(kNone);
        root->GetLeafOrdinals().RemoveAll();
        root->GetChildTerms().RemoveAll();
        for (uint32_t r : roots)
            root->GetChildTerms().Add(r);
        terms->Put(root.get());
        rootIdx = root->GetRecordIdx();
        if (rootIdx >= all.size())
            all.resize(rootIdx + 1);
        all[rootIdx] = std::move(root);
        for (uint32_t r : roots) {
            all[r]->PutParentTermIdx(rootIdx);
            terms->Put(all[r].get());
        }
        if (roots.empty())
            InsertByName(leaves, rootIdx, all);
    } else if (roots.size() == 1) {
        rootIdx = roots[0];
    } else {
        rootIdx = m_FirstRootTermIdx;
    }
    m_RootsTakenThisRun.push_back(rootIdx);
    if (m_FirstRootTermIdx == kNone)
        m_FirstRootTermIdx = rootIdx;
    if (m_FirstCalendarLeafTermCount == 0)
        m_FirstCalendarLeafTermCount = static_cast<uint32_t>(leaves.size());

    // 4. Leaf ordinals, by name, unless every leaf has one.
    bool const renumber = std::any_of(leaves.begin(), leaves.end(),
                                      [&](uint32_t l) { return all[l]->GetOrdinal() == kNone; });
    if (renumber) {
        uint32_t ordinal = 0;
        for (uint32_t l : leaves) {
            all[l]->PutOrdinal(ordinal++);
            terms->Put(all[l].get());
        }
    }

    // 5. Leaf coverage and parent dates.
    for (uint32_t l : leaves) {
        QVDBTerm* leaf = all[l].get();
        uint32_t const ordinal = leaf->GetOrdinal();
        leaf->GetLeafOrdinals().RemoveAll();
        leaf->GetLeafOrdinals().Add(ordinal);
        terms->Put(leaf);
        std::vector<uint32_t> passed;
        for (uint32_t p = leaf->GetParentTermIdx(); QVDBTerm* parent = term(p); p = parent->GetParentTermIdx()) {
            if (std::find(passed.begin(), passed.end(), p) != passed.end())
                break; // back at a term of another calendar passed before
            passed.push_back(p);
            if (parent->GetOwnerIdx() != calIdx)
                continue;
            uint32_t const up = parent->GetParentTermIdx();
            bool const circular = up == l || up == p ||
                                  std::any_of(passed.begin(), passed.end(), [&](uint32_t a) {
                                      return a == up && all[a]->GetOwnerIdx() == calIdx;
                                  });
            if (circular) {
                LogError(XString("Circular Reference in Term Hierarchy starting from Term ") + leaf->GetAdminKey() +
                         " to Term " + parent->GetAdminKey());
                break;
            }
            parent->GetLeafOrdinals().Add(ordinal);
            uint32_t const leafStart = StartOf(leaf), leafEnd = EndOf(leaf);
            if (leafStart != kNone && (StartOf(parent) == kNone || leafStart < StartOf(parent)))
                parent->PutUInt32(QVDBTerm::kStartDate, leafStart);
            if (leafEnd != kNone && (EndOf(parent) == kNone || leafEnd > EndOf(parent)))
                parent->PutUInt32(QVDBTerm::kEndDate, leafEnd);
            terms->Put(parent);
        }
    }

    // 6. A calendar without leaves lists the default calendar's terms.
    termOwnerIdx = leaves.empty() ? QVLDBSchoolDatabase::kDefaultCalendarIdx : calIdx;
}

void QVLDBOptimTableBuilder::RecalcCalendarTerms(QVDBCalendar* calendar)
{
    QVDBTermTable* terms = m_SchoolDB->m_TERM;
    uint32_t rootIdx = kNone;
    uint32_t termOwnerIdx = kNone;
    RecalcTermTree(calendar->GetRecordIdx(), terms, rootIdx, termOwnerIdx);
    calendar->PutRootTermIdx(rootIdx);

    QVLDBBuilderRecords::Records listed = QVLDBBuilderRecords::ReadOwned(terms, OwnerIndex(terms), termOwnerIdx, false);
    QVLDBBuilderRecords::SortStable(listed, QVDBTerm::CompareLeafCountLeastOrdinal);
    QVDBCalendarTermArray& list = calendar->GetTerms();
    XDBUInt32Array& leafTerms = calendar->GetLeafTerms();
    list.RemoveAll();
    leafTerms.RemoveAll();
    for (auto const& record : listed) {
        auto const* t = static_cast<QVDBTerm const*>(record.get());
        list.Add(t->GetRecordIdx(), kNone, kNone);
        if (t->GetLeafOrdinalCount() == 1)
            leafTerms.Add(t->GetRecordIdx());
    }
}
