// Trace record files inside the library: a decoding saved and loaded again decodes to the same
// messages (every layout, text and binary trace, with and without symbols and code), what a
// load sets up, refusals that leave no reference on freed trace, the file handler.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "code_image.h"
#include "fake_device.h"
#include "mcds_file_handler.h"
#include "mcds_file_io_mcr.h"
#include "mcds_file_io_trace.h"
#include "record_util.h"

using namespace rftest;

namespace {

// A recording: the configuration it was made under and its trace as a host hands it in.
struct Recording {
    const char* what;
    uint32_t device;
    mctrl_recbuf_et recbuf;
    mctrl_trace_data_format_et tdf;
    std::vector<uint8_t> (*trace)();
};

std::vector<uint8_t> a1gTrace() { return stream(Gen::A1G, 11, 2500); }
std::vector<uint8_t> a2gTrace() { return stream(Gen::A2G, 12, 3000); }
// A full circular buffer whose newest trace lies before the older trace: loading must put it
// in order again, as the decoding did.
std::vector<uint8_t> a2gWrappedTrace()
{
    std::vector<uint8_t> b = stream(Gen::A2G, 13, 1500, true, 8192);
    const std::vector<uint8_t> older = stream(Gen::A2G, 14, 2000, false, 8192);
    b.insert(b.end(), older.begin(), older.end());
    return b;
}
std::vector<uint8_t> a3gOneSource() { return blocks(stream(Gen::A3G, 15, 2000)); }
std::vector<uint8_t> a3gBlocks()
{
    const std::vector<uint8_t> s1 = stream(Gen::A3G, 17, 1500);
    return blocks(stream(Gen::A3G, 16, 2000), &s1);
}

const Recording kRecordings[] = {
    {"first generation", TC27X, MCTRL_RECBUF_STOP_FULL, MCTRL_TDF_TDR, a1gTrace},
    {"second generation", TC39X_B, MCTRL_RECBUF_STOP_FULL, MCTRL_TDF_TDR, a2gTrace},
    {"second generation, wrapped circular buffer", TC39X_B, MCTRL_RECBUF_CIRCULAR, MCTRL_TDF_TDR, a2gWrappedTrace},
    {"third generation, one trace source", TC49X, MCTRL_RECBUF_STOP_FULL, MCTRL_TDF_MTSC, a3gOneSource},
    {"third generation, two MCDS instances", TC49X, MCTRL_RECBUF_STOP_FULL, MCTRL_TDF_MTSC, a3gBlocks},
};

class RecordFile : public testing::Test {
protected:
    void TearDown() override { resetLibrary(); }
    // A second-generation decoding of the host's trace (kept alive for saving).
    void decodeSecondGeneration()
    {
        const orvo_mcdsc_st cfg = record(TC39X_B);
        ASSERT_EQ(quenta_set_mcdsconfig(&cfg, 0), ORVO_RET_SUCCESS);
        host = a2gTrace();
        ASSERT_EQ(decode(host, MCTRL_TDF_TDR, QUENTA_DM_SINGLE), ORVO_RET_SUCCESS);  // as a load decodes
    }
    std::vector<uint8_t> host;
};

// Code the analysis reads for the program-flow messages, here read as it would be: device
// memory read once is kept, and marked as code in trace, by the device memory cache.
const uint32_t kCodeReads[] = {0x80000100, 0x80000104, 0x8000011E, 0x80002000, 0xA0003FFC, 0x70100040};

std::vector<std::string> codeInTrace()
{
    std::vector<std::string> v;
    uint32_t addr = 0, w[8];
    for (bool first = true; Mdm.get_next_code_in_trace(&addr, w, first) != 0; first = false)
        v.push_back(hexBytes(&addr, 4) + " " + hexBytes(w, sizeof w));
    return v;
}

}  // namespace

TEST_F(RecordFile, SavedDecodingLoadsToTheSameMessages)
{
    const std::string elf = dctest::writeCodeImage("rf_code.elf");
    for (const Recording& rec : kRecordings) {
        for (const bool ascii : {false, true}) {
            for (const bool with_code : {false, true}) {
                SCOPED_TRACE(std::string(rec.what) + (ascii ? ", text" : ", binary") +
                             (with_code ? ", symbols and code from the device" : ", ELF file kept"));
                const orvo_mcdsc_st cfg = record(rec.device, rec.recbuf);
                ASSERT_EQ(quenta_set_mcdsconfig(&cfg, MHZ_300), ORVO_RET_SUCCESS) << quenta_get_error();
                dctest::FakeDevice dev;
                dev.device_type = rec.device;
                if (with_code) {
                    quenta_elf_file_unload_all();
                    quenta_set_device_callback(MCTRL_RCFD_ALWAYS, &dev.cb);
                } else {
                    // The load analyses the decoding in place again, which may count errors.
                    const orvo_return_et loaded = quenta_elf_file_load(elf.c_str(), 0);
                    ASSERT_TRUE(loaded == ORVO_RET_SUCCESS || loaded == ORVO_RET_TRACE_DECODING_ERRORS)
                        << quenta_get_error();
                }
                const std::vector<uint8_t> trace = rec.trace();
                // Random trace over the device's made-up code: the analysis may count flow errors,
                // which the load must give again.
                const orvo_return_et decoded = decode(trace, rec.tdf, QUENTA_DM_SINGLE);
                ASSERT_TRUE(decoded == ORVO_RET_SUCCESS || decoded == ORVO_RET_TRACE_DECODING_ERRORS)
                    << quenta_get_error();
                ASSERT_GT(quenta_get_num_msg(), 100);
                if (with_code) {
                    // Read as a further piece of the decoding (after it, its lookups read no device).
                    Mdm.continue_in_trace();
                    for (uint32_t a : kCodeReads) {
                        uint64_t v = 0, va = 0;
                        ASSERT_EQ(Mdm.get_code_value(0, a, 4, &v, &va), MDM_CONT_VALID_VALUE);
                    }
                    Mdm.end_in_trace();
                }
                const Snapshot before = snapshot();
                const std::vector<std::string> code = codeInTrace();
                EXPECT_EQ(code.empty(), !with_code);

                const std::string path = tmpPath(std::string("rf_round_trip") + (ascii ? "_text" : "_bin"));
                ASSERT_EQ(quenta_mcds_file_save(path.c_str(), with_code, ascii), ORVO_RET_SUCCESS) << quenta_get_error();
                quenta_clear();
                // Another configuration in between: the file brings its own.
                const orvo_mcdsc_st other = record(TC27X);
                ASSERT_EQ(quenta_set_mcdsconfig(&other, 0), ORVO_RET_SUCCESS);
                ASSERT_EQ(quenta_mcds_file_load((path + ".mcds").c_str()), decoded) << quenta_get_error();

                expectSameDecoding(before, snapshot());
                EXPECT_EQ(Mcr->get_device_type(), rec.device);
                EXPECT_EQ(Mcr->get_mcds_frequency(), MHZ_300);
                EXPECT_TRUE(Mcr->get_read_only());
                EXPECT_FALSE(Mdm.device_connected());
                EXPECT_EQ(Mhd.get_trace_data_format(), rec.tdf);
                EXPECT_EQ(codeInTrace(), code);
                if (with_code) {
                    // The device's code now comes from the file.
                    for (uint32_t a : kCodeReads) {
                        uint64_t v = 0, va = 0;
                        EXPECT_EQ(Mdm.get_code_value(0, a, 4, &v, &va), MDM_CONT_VALID_VALUE);
                        EXPECT_EQ(v, dev.value(a | 0x20000000, 4));  // segment 8 is read uncached
                    }
                    EXPECT_EQ(Mdm.get_num_elf_files(), 0u);
                } else {
                    ASSERT_EQ(Mdm.get_num_elf_files(), 1u);
                    EXPECT_STREQ(Mdm.elf_file_name(0), elf.c_str());
                }
            }
        }
    }
}

TEST_F(RecordFile, LoadedFileIsSavedAgainByteForByte)
{
    const orvo_mcdsc_st cfg = record(TC49X);
    ASSERT_EQ(quenta_set_mcdsconfig(&cfg, MHZ_300), ORVO_RET_SUCCESS);
    const std::vector<uint8_t> trace = a3gBlocks();
    ASSERT_EQ(decode(trace, MCTRL_TDF_MTSC), ORVO_RET_SUCCESS);
    const std::string first = tmpPath("rf_again_1.mcds"), second = tmpPath("rf_again_2.mcds");
    ASSERT_EQ(quenta_mcds_file_save(first.c_str(), 1, 1), ORVO_RET_SUCCESS);
    ASSERT_EQ(quenta_mcds_file_load(first.c_str()), ORVO_RET_SUCCESS) << quenta_get_error();
    ASSERT_EQ(quenta_mcds_file_save(second.c_str(), 1, 1), ORVO_RET_SUCCESS);
    EXPECT_EQ(readFile(first), readFile(second));
    // The trace the library read belongs to it; a decoding of the host's data replaces the
    // reference to it.
    EXPECT_NE(Mhd.get_trace_data(), trace.data());
    ASSERT_EQ(decode(trace, MCTRL_TDF_MTSC), ORVO_RET_SUCCESS);
    EXPECT_EQ(Mhd.get_trace_data(), trace.data());
}

TEST_F(RecordFile, ThirdGenerationTraceOfTheMemoryLayoutBecomesBlocks)
{
    // A file of another tool may hold a third-generation recording as one trace stream: it is
    // decoded as the blocks of MCDS instance 0, put in order first when the buffer was circular.
    size_t records = 0;
    // Whole paragraphs (4 KiB): a circular recording is put in order paragraph by paragraph.
    const std::vector<uint8_t> s = stream(Gen::A3G, 21, 2500, true, 12288, &records);
    for (const mctrl_recbuf_et mode : {MCTRL_RECBUF_STOP_FULL, MCTRL_RECBUF_CIRCULAR}) {
        SCOPED_TRACE(mode == MCTRL_RECBUF_CIRCULAR ? "circular" : "stop when full");
        const orvo_mcdsc_st cfg = record(TC49X, mode, 64);
        ASSERT_EQ(quenta_set_mcdsconfig(&cfg, 0), ORVO_RET_SUCCESS);
        const std::string path = tmpPath("rf_a3g_tdr.mcds");
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        mfio_write_header(f, Mcr, "test", ORVO_CRSV_HOT, true);
        ASSERT_TRUE(mfio_write_config_regs_no_frills(f, Mcr));
        mfio_write_trace_data(f, s.data(), static_cast<uint32_t>(s.size()), MCTRL_TDF_TDR, true, false);
        std::fclose(f);
        ASSERT_EQ(quenta_mcds_file_load(path.c_str()), ORVO_RET_SUCCESS) << quenta_get_error();
        EXPECT_EQ(Mhd.get_num_ll_msg(), records);
        EXPECT_EQ(Mhd.get_trace_data_format(), MCTRL_TDF_MTSC);
        EXPECT_EQ(Mhd.get_trace_data_num_bytes_effective(), mtscutils_calc_num_mtsc(12288) * 1024);
    }
}

TEST_F(RecordFile, SymbolsOfTheFileReplaceTheProgramImages)
{
    const std::string elf = dctest::writeCodeImage("rf_symbols.elf");
    ASSERT_EQ(quenta_elf_file_load(elf.c_str(), 0), ORVO_RET_SUCCESS);
    decodeSecondGeneration();
    const std::string path = tmpPath("rf_symbols.mcds");
    ASSERT_EQ(quenta_mcds_file_save(path.c_str(), 1, 0), ORVO_RET_SUCCESS);
    std::string text = readFile(path);
    // The random trace touches no symbol of the image: the section holds its marker alone.
    const size_t sym = text.find("\nSTART_OF_SYMBOLS_IN_TRACE\n\nSTART_OF_CODE_IN_TRACE\n");
    ASSERT_NE(sym, std::string::npos);
    text.insert(sym + 27, "CS@80000000   40 f1_from_file\nCS@80000040   20 f2_from_file\n\nDS@90000010    4 counter\n");
    writeFile(path, text);

    ASSERT_EQ(quenta_mcds_file_load(path.c_str()), ORVO_RET_SUCCESS) << quenta_get_error();
    ASSERT_EQ(Mdm.get_num_elf_files(), 1u);
    EXPECT_STREQ(Mdm.elf_file_name(0), "Symbols and code from .mcds file");
    uint32_t start = 0, end = 0;
    EXPECT_TRUE(Mdm.get_symbol_info(true, "f2_from_file", &start, &end, 255));
    EXPECT_EQ(start, 0x80000040u);
    EXPECT_EQ(end, 0x8000005Fu);
    EXPECT_TRUE(Mdm.get_symbol_info(false, "counter", &start, &end, 255));
    EXPECT_EQ(start, 0x90000010u);
    EXPECT_FALSE(Mdm.get_symbol_info(true, "f1", &start, &end, 255));
    EXPECT_GT(quenta_get_num_msg(), 0);

    // A file without symbols section keeps the program images loaded.
    ASSERT_EQ(quenta_elf_file_load(elf.c_str(), 0), ORVO_RET_SUCCESS);
    ASSERT_EQ(quenta_mcds_file_save(path.c_str(), 0, 0), ORVO_RET_SUCCESS);
    ASSERT_EQ(quenta_mcds_file_load(path.c_str()), ORVO_RET_SUCCESS);
    EXPECT_TRUE(Mdm.get_symbol_info(true, "f1", &start, &end, 255));
}

TEST_F(RecordFile, FailedLoadLeavesNoReferenceOnFreedTrace)
{
    decodeSecondGeneration();
    const std::string good = tmpPath("rf_good.mcds");
    ASSERT_EQ(quenta_mcds_file_save(good.c_str(), 0, 0), ORVO_RET_SUCCESS);
    ASSERT_EQ(quenta_mcds_file_load(good.c_str()), ORVO_RET_SUCCESS);
    ASSERT_NE(Mhd.get_trace_data(), nullptr);

    const uint8_t* first_trace = Mhd.get_trace_data();
    const CMcdsConfigRegs* first_config = Mcr;
    const int32_t first_messages = quenta_get_num_msg();
    ASSERT_GT(first_messages, 0);

    // The next file (of another device) fails in its trace section: the trace, the
    // configuration, the sources and the decoding of the first stay.
    std::string text = readFile(good);
    text.replace(text.find("0x20205083"), 10, "0x001DA083");
    text.resize(text.find("START_OF_TDR\n") + 13 + 20);
    const std::string bad = tmpPath("rf_short.mcds");
    writeFile(bad, text);
    EXPECT_EQ(quenta_mcds_file_load(bad.c_str()), ORVO_RET_ERROR_TRACE_FILE);
    EXPECT_STREQ(quenta_get_error(), "ERROR no trace data in file");
    EXPECT_EQ(quenta_get_num_msg(), first_messages);
    EXPECT_EQ(Mhd.get_trace_data(), first_trace);
    EXPECT_EQ(Mcr, first_config);
    EXPECT_EQ(Mcr->get_device_type(), TC39X_B);
    EXPECT_EQ(Mdm.get_device_type(), TC39X_B);
    EXPECT_TRUE(Mcr->get_read_only());
    const std::string again = tmpPath("rf_after_failure.mcds");
    ASSERT_EQ(quenta_mcds_file_save(again.c_str(), 0, 0), ORVO_RET_SUCCESS) << quenta_get_error();
    EXPECT_EQ(readFile(again), readFile(good));
}

TEST_F(RecordFile, FilesByNameMustEndInMcds)
{
    decodeSecondGeneration();
    const int32_t n = quenta_get_num_msg();
    const char* alert = nullptr;
    EXPECT_EQ(Mhd.mcds_file_save(tmpPath("rf_by_name.txt").c_str(), false, false, &alert), -1);
    EXPECT_NE(alert, nullptr);
    EXPECT_EQ(Mhd.mcds_file_save(tmpPath("no_such_folder/x.mcds").c_str(), false, false, &alert), -1);
    EXPECT_STREQ(alert, std::strerror(ENOENT));
    EXPECT_EQ(Mhd.mcds_file_save(tmpPath("rf_by_name.mcds").c_str(), false, true, &alert), 0);
    EXPECT_EQ(alert, nullptr);
    EXPECT_EQ(Mhd.mcds_file_load(tmpPath("rf_by_name").c_str(), &alert), -1);
    EXPECT_NE(alert, nullptr);
    EXPECT_EQ(Mhd.mcds_file_load(tmpPath("rf_by_name.mcds").c_str(), &alert), 0);
    EXPECT_EQ(static_cast<int32_t>(Mhd.get_num_msg()), n);
    EXPECT_TRUE(Mhd.mcds_file_taken());
    // A name the form refuses takes no file over.
    EXPECT_EQ(Mhd.mcds_file_load(tmpPath("rf_by_name").c_str(), &alert), -1);
    EXPECT_FALSE(Mhd.mcds_file_taken());
    EXPECT_EQ(static_cast<int32_t>(Mhd.get_num_msg()), n);
}

TEST(FileHandler, RecordAndViewFiles)
{
    CMcdsFileHandler h;
    EXPECT_EQ(h.open_mcds_record_file(tmpPath("no_such_folder/r.mcds").c_str()), -1);
    EXPECT_STREQ(h.get_error(), "Could not open .mcds file");
    EXPECT_EQ(h.open_mcds_record_file(nullptr), -1);

    const std::string rec = tmpPath("fh_record.mcds");
    ASSERT_EQ(h.open_mcds_record_file(rec.c_str()), 0);
    EXPECT_EQ(h.get_mcds_file_name(), rec);
    std::fputs("x", h.get_mcds_record_file());
    h.flush_mcds_record_file();
    EXPECT_EQ(readFile(rec), "x");
    h.set_mcds_view_file("view.mcds");
    EXPECT_EQ(h.get_mcds_record_file(), nullptr);
    EXPECT_STREQ(h.get_mcds_file_name(), "view.mcds");
    h.flush_mcds_record_file();  // nothing open
    h.close_mcds_file();
    EXPECT_STREQ(h.get_mcds_file_name(), "");

    // Names are cut to their fields.
    const std::string longName(3000, 'n');
    h.set_mcds_view_file(longName.c_str());
    h.set_mcdsc_file_name(longName.c_str());
    EXPECT_EQ(std::strlen(h.get_mcds_file_name()), CMcdsFileHandler::MFH_FILE_NAME_LEN - 1);
    EXPECT_EQ(std::strlen(h.get_mcdsc_file_name()), CMcdsFileHandler::MFH_FILE_NAME_LEN - 1);
}
