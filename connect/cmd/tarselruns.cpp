/*
 * Runs the program as a child process over a copied sample school and turns the card it writes
 * into data that two runs can be compared by. Folders lays out one run below a root and supplies
 * the arguments and environment that match that layout, so Make has to come before RunTarsel.
 * RunTarsel spawns the program, gathers its output and can kill it at a chosen progress text.
 * ReadCard opens the card with the password that Arguments passed and reduces its tables to counts
 * and digests, and Differences names where two such results disagree.
 */
#include "tarselruns.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "packedreader.h"
#include "qvcdbdatabase.h"
#include "qvdbschool.h"
#include "qvdbschooldatabase.h"
#include "qvdbschooltables.h"
#include "qvschoolconf.h"
#include "tarseltestsupport.h"
#include "xdbvariablerec.h"
#include "xrijndaelengine.h"
#include "xvector.h"

namespace tarselruns {

namespace {

namespace fs = std::filesystem;

char const kPassword[] = "sample";

uint64_t Digest(void const* data, uint32_t size)
{
    // FNV-1a, 64 bits.
    uint64_t hash = 14695981039346656037ull;
    unsigned char const* bytes = static_cast<unsigned char const*>(data);
    for (uint32_t i = 0; i < size; ++i)
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

// The count and record digests of an open-able table.
Table ReadTable(XDBTable* table)
{
    Table out;
    // The count is taken before the table is opened, and it bounds the loop below.
    out.count = table->GetCountEvenClosed();
    table->OpenRead();
    for (uint32_t i = 0; i < out.count; ++i) {
        std::unique_ptr<XDBRecord> record(table->Get(i));
        if (!record) {
            // A record that can't be had still takes a slot, so digest i belongs to record i and
            // later records don't shift.
            out.digests.push_back(0);
            continue;
        }
        // Variable records are hashed over their packed bytes. Other records have just the fixed
        // part to hash.
        if (auto* variable = dynamic_cast<XDBVariableRec*>(record.get())) {
            void const* data = variable->GetData();
            out.digests.push_back(Digest(data, variable->GetPackedSize()));
        } else {
            out.digests.push_back(Digest(record->GetFixedData(), record->GetFixedSize()));
        }
    }
    table->Close();
    return out;
}

}  // namespace

// Expects a fresh root: the copies are made without an overwrite option, so a second call on the
// same root throws when it meets the files of the first.
void Folders::Make() const
{
    fs::path const sample = SAMPLE_SCHOOL_DIR;
    fs::path const school = m_root + "/school/";
    fs::create_directories(m_root + "/home");
    fs::create_directories(AppData());
    fs::copy(sample, school, fs::copy_options::recursive);
    // With the sample's times: the card keeps the photos' file dates, and
    // every run's card is compared with one clean run's.
    for (auto const& entry : fs::recursive_directory_iterator(sample))
        fs::last_write_time(school / fs::relative(entry.path(), sample), entry.last_write_time());
    fs::path const prefs = sample / "../demo/QVPrefs.xml";  // no catalogue download
    // Both folder strings end in a slash, so the file name is simply appended. A run with -i finds
    // the preferences in the school folder, a configured one in the application data.
    fs::copy_file(prefs, (m_configured ? AppData() : school.string()) + "QVPrefs.xml");
    if (!m_configured)
        return;
    XVector list(5);
    QVSchoolConf* conf = new QVSchoolConf;
    conf->SetSiteName(XString("Sample School"));
    conf->SetSerial(XString("7"));
    conf->Import = true;
    // The same number that an unconfigured run gets through -n, so both kinds of run update the
    // same school number.
    conf->SchoolNumber = "0042";
    conf->SISImportFolder = XFileSpec(school.c_str());
    list.Append(conf);
    QVSchoolConf::SaveToFile(list, XFileSpec((AppData() + "QVConfig.xml").c_str()));
    // The list holds plain pointers, so the configuration is freed here, once the file has been
    // written.
    QVSchoolConf::DeleteAll(list);
}

// The first entry is the program's path, which RunTarsel also uses as the file to spawn. For root
// "/tmp/r" an unconfigured run adds "-i/tmp/r/school/", "-n0042", "-o/tmp/r/card/" and "-psample";
// a configured one adds just the last two.
std::vector<std::string> Folders::Arguments() const
{
    std::vector<std::string> args = {TarselProgram()};
    if (!m_configured) {
        args.push_back("-i" + m_root + "/school/");
        args.push_back("-n0042");
    }
    args.push_back("-o" + Card());
    args.push_back(std::string("-p") + kPassword);
    return args;
}

// This is the child's whole environment; nothing of the test's own is inherited. XDG_DATA_HOME has
// to stay the parent of the folder that AppData returns, or a configured run would not look where
// Make wrote its files.
std::vector<std::string> Folders::Environment() const
{
    return {"HOME=" + m_root + "/home", "XDG_DATA_HOME=" + m_root + "/share", "PATH=/usr/bin:/bin"};
}

// When the pipe or the spawn fails, the outcome keeps its defaults: status -1, no output and no
// progress lines.
Outcome RunTarsel(Folders const& folders, std::string const& killAt)
{
    Outcome outcome;
    std::vector<std::string> args = folders.Arguments();
    std::vector<std::string> env = folders.Environment();
    std::vector<char*> argv = CStringVector(args);
    std::vector<char*> envp = CStringVector(env);

    // Close-on-exec, so that runs started by other threads meanwhile hold
    // no end of this pipe.
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return outcome;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copies that dup2 makes on 1 and 2 don't carry close-on-exec, so the child keeps them
    // while its original pipe ends close.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    pid_t pid = 0;
    int const spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write end before reading. Otherwise the pipe never reports its
    // end and the loop below would wait forever.
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return outcome;
    }

    // Holds an unfinished line across reads: "[Progress] Im" from one read and "port\n" from the
    // next give the single entry "Import". The prefix cut off is 11 characters long. A last line
    // without a newline reaches the output but not the progress list.
    std::string line;
    bool killed = false;
    char buffer[4096];
    for (;;) {
        ssize_t const got = read(pipeFds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        for (ssize_t i = 0; i < got; ++i) {
            char const c = buffer[i];
            outcome.output += c;
            if (c != '\n') {
                line += c;
                continue;
            }
            if (!killed && line.rfind("[Progress] ", 0) == 0) {
                outcome.progress.push_back(line.substr(11));
                if (!killAt.empty() && outcome.progress.back() == killAt) {
                    // The child has not been waited for yet, so its pid can't have passed to
                    // another process. Reading goes on to the end of the pipe, so the output may
                    // hold lines written before the kill took effect, but no more progress entries
                    // are added.
                    kill(pid, SIGKILL);
                    killed = true;
                }
            }
            line.clear();
        }
    }
    close(pipeFds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

// A missing folder or a refused password gives an empty map. A card that opens has at least the
// "SCHL" entry, even with no schools in it.
CardTables ReadCard(std::string const& card)
{
    CardTables tables;
    XFileSpec const folder((card + "PALM/Programs/Quorvel/DB/").c_str());
    if (!folder.Exists())
        return tables;
    PackedReader::Start(folder);
    // The engine and the databases live inside this block, so they are destroyed before the packed
    // reader stops, on the normal way out and on an exception.
    try {
        XRijndaelEngine engine;
        QVCDBDatabase db(folder, 100000000, &engine);
        // The byte order is settled first, since everything after this reads the card's data.
        db.PutSwapWords(db.TestForNonNativeEndian());
        if (db.CheckPassword(XString(kPassword))) {
            db.SetPassword(XString(kPassword));
            QVDBSchoolTable* schools = db.GetSchoolTable();
            tables["SCHL"] = ReadTable(schools);
            for (uint32_t s = 0; s < tables["SCHL"].count; ++s) {
                std::unique_ptr<QVDBSchool> record(db.GetSchoolRecord(s));
                if (!record)
                    continue;
                // As LoadSchoolDB does, with room for the lists in memory.
                XFileSpec schoolFolder;
                db.GetSchoolDBFolder(schoolFolder, XString(record->GetID()));
                // The school database is given a pointer to db, so it is released at the end of
                // each pass, well before db.
                std::unique_ptr<QVDBSchoolDatabase> school(new QVCDBSchoolDatabase(schoolFolder, 100000000, &db));
                for (uint32_t t = 0; t < QVDBSchoolTables::kCount; ++t) {
                    char const* tag = QVDBSchoolTables::Get(t)->tag;
                    tables[std::string(record->GetID()) + "/" + tag] = ReadTable(school->GetTableByTag(tag));
                }
            }
        }
    } catch (...) {
        PackedReader::Stop();
        throw;
    }
    PackedReader::Stop();
    return tables;
}

// Empty when the cards agree. A "SCHL" table with 2 records where 1 was expected gives " SCHL (2
// records, 1 expected)". Equal numbers in an entry mean that the counts match and a record's
// digest differs.
std::string Differences(CardTables const& expected, CardTables const& actual)
{
    std::string out;
    for (auto const& [tag, table] : expected) {
        auto const found = actual.find(tag);
        if (found == actual.end())
            out += " " + tag + " (missing)";
        else if (!(found->second == table))
            out += " " + tag + " (" + std::to_string(found->second.count) + " records, " +
                   std::to_string(table.count) + " expected)";
    }
    // The loop above walks the expected tables, so tables that exist just in the actual card need
    // this second pass.
    for (auto const& [tag, table] : actual)
        if (expected.find(tag) == expected.end())
            out += " " + tag + " (not expected)";
    return out;
}

}  // namespace tarselruns
