/*
 * Turns the table and index lists of the header into live objects by expanding each list with a
 * different macro body, and writes the seed records. The constructor first creates the tables and
 * then registers their lookup indexes, which needs the table pointers to be set. Initialize is a
 * separate step that opens the tables it seeds one after another.
 */
#include "qvldbschooldatabase.h"

#include <memory>

#include "qvdbattcode.h"
#include "qvdbattreason.h"
#include "qvdbbell.h"
#include "qvdbbin.h"
#include "qvdbcalendar.h"
#include "qvdbcndin.h"
#include "qvdbcndout.h"
#include "qvdbcndtype.h"
#include "qvdbcourse.h"
#include "qvdbfee.h"
#include "qvdbmeeting.h"
#include "qvdbperiod.h"
#include "qvdbroom.h"
#include "qvdbrotday.h"
#include "qvdbsection.h"
#include "qvdbstaff.h"
#include "qvdbstudent.h"
#include "qvdbstudentatt.h"
#include "qvdbterm.h"
#include "qvdbtimeframe.h"
#include "qvdbtumble.h"
#include "qvldbimportfile.h"
#include "qvldbsecbin.h"
#include "xdbcustomfielddef.h"
#include "xexception.h"

namespace {

// The stored record with that number, or a new blank one.
template <class Table, class Record>
std::unique_ptr<Record> GetOrNew(Table* table, uint32_t idx)
{
    std::unique_ptr<Record> record(static_cast<Record*>(table->Get(idx)));
    // The blank record is not told idx. The seeds therefore rely on being put in the order of
    // their numbers.
    if (!record)
        record.reset(new Record(table->GetDatabase()));
    return record;
}

// Opens a table read-write for a scope; closes it at the end, also through
// an exception.
class OpenReadWrite {
public:
    // If the opening throws, the object was never constructed and its destructor does not run, so
    // Close is not called on a table that failed to open.
    explicit OpenReadWrite(XDBTable* table) : m_table(table) { table->OpenReadWrite(); }
    ~OpenReadWrite()
    {
        // Destructors are noexcept by default, so an exception that left this one would end the
        // program, even while another is being handled.
        try {
            m_table->Close();
        } catch (XException const&) {
            // The error that ended the scope is the one to report.
        }
    }
    // A copy would close the same table a second time.
    OpenReadWrite(OpenReadWrite const&) = delete;
    OpenReadWrite& operator=(OpenReadWrite const&) = delete;

private:
    XDBTable* m_table;
};

} // namespace

QVLDBSchoolDatabase::QVLDBSchoolDatabase(XFileSpec const& folder, uint32_t memoryBudget, QVDBDatabase* district)
    : QVDBSchoolDatabase(folder, memoryBudget, district)
{
// The members are nulled in a pass of their own, so none is indeterminate while the table
// constructors, which receive this, are running.
#define QVLDB_LOCAL_TABLE_NULL_(tag, table, record, layout, strings, bytes) m_##tag = nullptr;
    QVLDB_LOCAL_TABLES(QVLDB_LOCAL_TABLE_NULL_)
#undef QVLDB_LOCAL_TABLE_NULL_
#define QVLDB_LOCAL_TABLE_CREATE_(tag, table, record, layout, strings, bytes)                      \
    m_##tag = new table(this, #tag);                                                               \
    AddTable(m_##tag);
    QVLDB_LOCAL_TABLES(QVLDB_LOCAL_TABLE_CREATE_)
#undef QVLDB_LOCAL_TABLE_CREATE_
    RegisterLookupIndexes();
}

QVLDBSchoolDatabase::~QVLDBSchoolDatabase() {}

void QVLDBSchoolDatabase::RegisterLookupIndexes()
{
// The level may be a base class of the table's class, since each level declares its own Idx.
// X(BINS, QVDBSchedParamTable, ADMK) becomes
// m_BINS->RegisterIndex(QVDBSchedParamTable::Idx::ADMK), while SEDT on the same table comes from
// QVDBBinTable.
#define QVLDB_REGISTER_LOOKUP_(tag, level, name) m_##tag->RegisterIndex(level::Idx::name);
#define QVLDB_REGISTER_TARGET_(tag) m_##tag->RegisterTargetIndex();
    QVLDB_LOOKUP_INDEXES(QVLDB_REGISTER_LOOKUP_, QVLDB_REGISTER_TARGET_)
#undef QVLDB_REGISTER_TARGET_
#undef QVLDB_REGISTER_LOOKUP_
}

void QVLDBSchoolDatabase::Initialize()
{
    QVDBSchoolDatabase::Initialize();
    {
        // The braces end the life of the guard, so this table is closed before the next one is
        // opened.
        OpenReadWrite open(m_CALE);
        auto calendar = GetOrNew<QVDBCalendarTable, QVDBCalendar>(m_CALE, kDefaultCalendarIdx);
        calendar->PutAdminKey("");
        calendar->PutName("Default Calendar");
        m_CALE->Put(calendar.get());
    }
    {
        OpenReadWrite open(m_PERD);
        auto period = GetOrNew<QVDBPeriodTable, QVDBPeriod>(m_PERD, 0);
        period->PutAdminKey("AFTER");
        period->PutCode("");
        period->PutName("");
        period->SetIsAfterPeriod();
        period->PutOwnerIdx(0xFFFFFFFF);
        period->SetDefinedExplicit();
        m_PERD->Put(period.get());
    }
    {
        struct {
            uint32_t idx;
            char const* key;
            uint32_t fieldType;
        } const defs[] = {
            {kExcAbsGradeDefIdx, "EAbs", 5}, {kUnExcAbsGradeDefIdx, "UAbs", 6}, {kTardyGradeDefIdx, "Late", 7}};
        OpenReadWrite open(m_GDEF);
        // The array lists the definitions as 0, 1, 2, and new ones have to be put in that order to
        // match the constants. The key serves as the title too.
        for (auto const& seed : defs) {
            auto def = GetOrNew<XDBCustomFieldDefTable, XDBCustomFieldDef>(m_GDEF, seed.idx);
            def->PutImportKey(seed.key);
            def->PutTitle(seed.key);
            def->PutFieldType(seed.fieldType);
            m_GDEF->Put(def.get());
        }
    }
}
