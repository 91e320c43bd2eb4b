// Rows of the TriCore opcode tables: the forms every version shares and the additions of
// single instruction-set versions. The rows are kept by hand (no script writes this file): a
// change is made to the rows here. tests/instr_decoder checks them: the map sizes of every
// version, every entry reached from its own instruction word, version gating, and the texts and
// decode states of every 16-bit word and a sample of 32-bit words against recorded hashes.

#include "instructionblock_static.h"

namespace {

// ---- shared
const instr_decode_row k_shared_decode[] = {
    // vop, mnemonic, primary, secondary, format, immediate, wb, wb_reg, class, data_change, LS size
    {  1, "ABS", 0x0B, 0x1C, DRR_X_ds2, 0, 1, 5, 0, 0, 0},
    {  2, "ABS.B", 0x0B, 0x5C, DRR_X_ds2, 0, 1, 5, 0, 0, 0},
    {  5, "ABS.H", 0x0B, 0x7C, DRR_X_ds2, 0, 1, 5, 0, 0, 0},
    {  6, "ABSDIF", 0x8B, 0x0E, DRC_X_ds1_c, 2, 1, 5, 0, 1, 0},
    {  7, "ABSDIF", 0x0B, 0x0E, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {  8, "ABSDIF.B", 0x0B, 0x4E, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {  9, "ABSDIF.H", 0x0B, 0x6E, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    { 10, "ABSDIFS", 0x8B, 0x0F, DRC_X_ds1_c, 2, 1, 5, 0, 1, 0},
    { 11, "ABSDIFS", 0x0B, 0x0F, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    { 12, "ABSDIFS.H", 0x0B, 0x6F, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    { 13, "ABSS", 0x0B, 0x1D, DRR_X_ds2, 0, 1, 5, 0, 0, 0},
    { 14, "ABSS.H", 0x0B, 0x7D, DRR_X_ds2, 0, 1, 5, 0, 0, 0},
    { 15, "ADD", 0x12, 0x00, DSRR_X_d15_ds2, 0, 1, 1, 0, 0, 0},
    { 16, "ADD", 0x1A, 0x00, DSRR_Xd15_ds1_ds2, 0, 1, 7, 0, 0, 0},
    { 17, "ADD", 0x42, 0x00, DSRR___ds1_ds2, 0, 1, 1, 0, 0, 0},
    { 18, "ADD", 0x8B, 0x00, DRC_X_ds1_c, 2, 1, 5, 0, 1, 0},
    { 19, "ADD", 0x92, 0x00, DSRC_X_d15_c, 1, 1, 1, 0, 1, 0},
    { 20, "ADD", 0x9A, 0x00, DSRC_Xd15_ds1_c, 1, 1, 7, 0, 1, 0},
    { 21, "ADD", 0x0B, 0x00, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    { 22, "ADD", 0xC2, 0x00, DSRC___ds1_c, 1, 1, 1, 0, 1, 0},
    { 23, "ADD.A", 0x01, 0x01, DRR_X_as1_as2, 0, 1, 6, 1, 0, 0},
    { 24, "ADD.A", 0x30, 0x00, DSRR___as1_as2, 0, 1, 2, 1, 0, 0},
    { 25, "ADD.A", 0xB0, 0x00, DSRC___as1_c, 1, 1, 2, 1, 1, 0},
    { 26, "ADD.B", 0x0B, 0x40, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    { 28, "ADD.F", 0x6B, 0x02, DRRR_X_ds3_ds1_n, 3, 1, 5, 35, 0, 0},
    { 29, "ADD.H", 0x0B, 0x60, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    { 30, "ADDC", 0x8B, 0x05, DRC_X_ds1_c, 2, 1, 5, 0, 1, 0},
    { 31, "ADDC", 0x0B, 0x05, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    { 32, "ADDI", 0x1B, 0x00, DRLC_X_ds1_c, 5, 1, 5, 0, 1, 0},
    { 33, "ADDIH", 0x9B, 0x00, DRLC_X_ds1_c, 5, 1, 5, 0, 3, 0},
    { 34, "ADDIH.A", 0x11, 0x00, DRLC_X_as1_c, 5, 1, 6, 1, 3, 0},
    { 35, "ADDS", 0x22, 0x00, DSRR___ds1_ds2, 0, 1, 1, 0, 0, 0},
    { 36, "ADDS", 0x8B, 0x02, DRC_X_ds1_c, 2, 1, 5, 0, 1, 0},
    { 37, "ADDS", 0x0B, 0x02, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    { 38, "ADDS.H", 0x0B, 0x62, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    { 39, "ADDS.HU", 0x0B, 0x63, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    { 40, "ADDS.U", 0x8B, 0x03, DRC_X_ds1_c, 2, 1, 5, 0, 1, 0},
    { 41, "ADDS.U", 0x0B, 0x03, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    { 42, "ADDSC.A", 0x01, 0x60, DRR_X_as2_ds1_c, 1, 1, 6, 22, 2, 0},
    { 43, "ADDSC.A", 0x10, 0x00, DSRRS_X_as2_d15_c, 7, 1, 2, 22, 2, 0},
    { 44, "ADDSC.AT", 0x01, 0x62, DRR_X_as2_ds1, 0, 1, 6, 22, 0, 0},
    { 45, "ADDX", 0x8B, 0x04, DRC_X_ds1_c, 2, 1, 5, 0, 1, 0},
    { 46, "ADDX", 0x0B, 0x04, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    { 47, "AND", 0x16, 0x00, DSC___d15_c, 8, 1, 7, 0, 2, 0},
    { 48, "AND", 0x26, 0x00, DSRR___ds1_ds2, 0, 1, 1, 0, 0, 0},
    { 49, "AND", 0x8F, 0x08, DRC_X_ds1_c, 2, 1, 5, 0, 2, 0},
    { 50, "AND", 0x0F, 0x08, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    { 51, "AND.AND.T", 0x47, 0x00, DBIT___dd_ds1_bit_ds2_bit, 6, 1, 5, 0, 2, 0},
    { 52, "AND.ANDN.T", 0x47, 0x03, DBIT___dd_ds1_bit_ds2_bit, 6, 1, 5, 0, 2, 0},
    { 53, "AND.EQ", 0x8B, 0x20, DRC___dd_ds1_c, 2, 1, 5, 0, 1, 0},
    { 54, "AND.EQ", 0x0B, 0x20, DRR___dd_ds1_ds2, 0, 1, 5, 0, 0, 0},
    { 55, "AND.GE", 0x8B, 0x24, DRC___dd_ds1_c, 2, 1, 5, 0, 1, 0},
    { 56, "AND.GE", 0x0B, 0x24, DRR___dd_ds1_ds2, 0, 1, 5, 0, 0, 0},
    { 57, "AND.GE.U", 0x8B, 0x25, DRC___dd_ds1_c, 2, 1, 5, 0, 2, 0},
    { 58, "AND.GE.U", 0x0B, 0x25, DRR___dd_ds1_ds2, 0, 1, 5, 0, 0, 0},
    { 59, "AND.LT", 0x8B, 0x22, DRC___dd_ds1_c, 2, 1, 5, 0, 1, 0},
    { 60, "AND.LT", 0x0B, 0x22, DRR___dd_ds1_ds2, 0, 1, 5, 0, 0, 0},
    { 61, "AND.LT.U", 0x8B, 0x23, DRC___dd_ds1_c, 2, 1, 5, 0, 2, 0},
    { 62, "AND.LT.U", 0x0B, 0x23, DRR___dd_ds1_ds2, 0, 1, 5, 0, 0, 0},
    { 63, "AND.NE", 0x8B, 0x21, DRC___dd_ds1_c, 2, 1, 5, 0, 1, 0},
    { 64, "AND.NE", 0x0B, 0x21, DRR___dd_ds1_ds2, 0, 1, 5, 0, 0, 0},
    { 65, "AND.NOR.T", 0x47, 0x02, DBIT___dd_ds1_bit_ds2_bit, 6, 1, 5, 0, 2, 0},
    { 66, "AND.OR.T", 0x47, 0x01, DBIT___dd_ds1_bit_ds2_bit, 6, 1, 5, 0, 2, 0},
    { 67, "AND.T", 0x87, 0x00, DBIT_X_ds1_bit_ds2_bit, 6, 1, 5, 0, 2, 0},
    { 68, "ANDN", 0x8F, 0x0E, DRC_X_ds1_c, 2, 1, 5, 0, 2, 0},
    { 69, "ANDN", 0x0F, 0x0E, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    { 70, "ANDN.T", 0x87, 0x03, DBIT_X_ds1_bit_ds2_bit, 6, 1, 5, 0, 2, 0},
    { 71, "BISR", 0xAD, 0x00, DRC___c, 2, 0, 0, 20, 2, 0},
    { 72, "BISR", 0xE0, 0x00, DSC___c, 8, 0, 0, 20, 2, 0},
    { 73, "BMERGE", 0x4B, 0x01, DRR_X_ds1_ds2_n, 0, 1, 5, 0, 0, 0},
    { 74, "BSPLIT", 0x4B, 0x09, DRR_X_ds1_n, 0, 3, 5, 0, 0, 0},
    { 75, "CACHEA.I", 0x89, 0x1E, DBO___pre_c, 3, 1, 4, 20, 1, 0},
    { 76, "CACHEA.I", 0x89, 0x2E, DBO___base_offset_c, 3, 0, 0, 20, 1, 0},
    { 77, "CACHEA.I", 0x89, 0x0E, DBO___post_c, 3, 1, 4, 20, 1, 0},
    { 78, "CACHEA.I", 0xA9, 0x1E, DBO___circ_c, 3, 3, 4, 20, 1, 0},
    { 79, "CACHEA.I", 0xA9, 0x0E, DBO___brev, 3, 3, 4, 20, 0, 0},
    { 83, "CACHEA.W", 0x89, 0x1C, DBO___pre_c, 3, 1, 4, 18, 1, 0},
    { 84, "CACHEA.W", 0x89, 0x2C, DBO___base_offset_c, 3, 0, 0, 18, 1, 0},
    { 85, "CACHEA.W", 0x89, 0x0C, DBO___post_c, 3, 1, 4, 18, 1, 0},
    { 86, "CACHEA.W", 0xA9, 0x1C, DBO___circ_c, 3, 3, 4, 18, 1, 0},
    { 87, "CACHEA.W", 0xA9, 0x0C, DBO___brev, 3, 3, 4, 18, 0, 0},
    { 91, "CACHEA.WI", 0x89, 0x1D, DBO___pre_c, 3, 1, 4, 18, 1, 0},
    { 92, "CACHEA.WI", 0x89, 0x2D, DBO___base_offset_c, 3, 0, 0, 18, 1, 0},
    { 93, "CACHEA.WI", 0x89, 0x0D, DBO___post_c, 3, 1, 4, 18, 1, 0},
    { 94, "CACHEA.WI", 0xA9, 0x1D, DBO___circ_c, 3, 3, 4, 18, 1, 0},
    { 95, "CACHEA.WI", 0xA9, 0x0D, DBO___brev, 3, 3, 4, 18, 0, 0},
    {105, "CACHEI.W", 0x89, 0x1B, DBO___pre_c, 3, 1, 4, 18, 1, 0},
    {106, "CACHEI.W", 0x89, 0x2B, DBO___base_offset_c, 3, 0, 0, 18, 1, 0},
    {107, "CACHEI.W", 0x89, 0x0B, DBO___post_c, 3, 1, 4, 18, 1, 0},
    {111, "CACHEI.WI", 0x89, 0x1F, DBO___pre_c, 3, 1, 4, 18, 1, 0},
    {112, "CACHEI.WI", 0x89, 0x2F, DBO___base_offset_c, 3, 0, 0, 18, 1, 0},
    {113, "CACHEI.WI", 0x89, 0x0F, DBO___post_c, 3, 1, 4, 18, 1, 0},
    {117, "CADD", 0x2B, 0x00, DRRR_X_ds3_ds1_ds2, 0, 2, 5, 0, 0, 0},
    {118, "CADD", 0x8A, 0x00, DSRC___d15_ds1_c, 1, 2, 1, 0, 1, 0},
    {119, "CADD", 0xAB, 0x00, DRCR_X_ds3_ds1_c, 4, 2, 5, 0, 1, 0},
    {120, "CADDN", 0x2B, 0x01, DRRR_X_ds3_ds1_ds2, 0, 2, 5, 0, 0, 0},
    {121, "CADDN", 0xAB, 0x01, DRCR_X_ds3_ds1_c, 4, 2, 5, 0, 1, 0},
    {122, "CADDN", 0xCA, 0x00, DSRC___d15_ds1_c, 1, 2, 1, 0, 1, 0},
    {123, "CALL", 0x5C, 0x00, DSB___c, 2, 1, 10, 17, 1, 0},
    {124, "CALL", 0x6D, 0x00, DB___c, 2, 1, 10, 17, 1, 0},
    {125, "CALLA", 0xED, 0x00, DB___c, 3, 1, 10, 17, 0, 0},
    {126, "CALLI", 0x2D, 0x00, DRR___as1, 0, 1, 10, 17, 0, 0},
    {128, "CLO", 0x0F, 0x1C, DRR_X_ds1, 0, 1, 5, 0, 0, 0},
    {129, "CLO.H", 0x0F, 0x7D, DRR_X_ds1, 0, 1, 5, 0, 0, 0},
    {130, "CLS", 0x0F, 0x1D, DRR_X_ds1, 0, 1, 5, 0, 0, 0},
    {131, "CLS.H", 0x0F, 0x7E, DRR_X_ds1, 0, 1, 5, 0, 0, 0},
    {132, "CLZ", 0x0F, 0x1B, DRR_X_ds1, 0, 1, 5, 0, 0, 0},
    {133, "CLZ.H", 0x0F, 0x7C, DRR_X_ds1, 0, 1, 5, 0, 0, 0},
    {134, "CMOV", 0x2A, 0x00, DSRR___d15_ds1_ds2, 0, 1, 1, 0, 0, 0},
    {135, "CMOV", 0xAA, 0x00, DSRC___d15_ds1_c, 1, 1, 1, 0, 1, 0},
    {136, "CMOVN", 0x6A, 0x00, DSRR___d15_ds1_ds2, 0, 1, 1, 0, 0, 0},
    {137, "CMOVN", 0xEA, 0x00, DSRC___d15_ds1_c, 1, 1, 1, 0, 1, 0},
    {139, "CMP.F", 0x4B, 0x00, DRR_X_ds1_ds2_n, 0, 1, 5, 35, 0, 0},
    {147, "COP3RR", 0x4B, 0x00, DRR_X_ds1_ds2_n, 0, 1, 5, 0, 0, 0},
    {148, "COP3RRR", 0x6B, 0x00, DRRR_X_Es3_ds1_ds2_n, 0, 3, 5, 0, 0, 0},
    {153, "CSUB", 0x2B, 0x02, DRRR_X_ds3_ds1_ds2, 0, 2, 5, 0, 0, 0},
    {154, "CSUBN", 0x2B, 0x03, DRRR_X_ds3_ds1_ds2, 0, 2, 5, 0, 0, 0},
    {155, "DEBUG", 0x00, 0x0A, DSR__, 0, 0, 0, 18, 0, 0},
    {156, "DEBUG", 0x0D, 0x04, DSYS__, 0, 0, 0, 18, 0, 0},
    {157, "DEXTR", 0x17, 0x04, DRRRR_X_ds1_ds2_ds3, 0, 1, 5, 0, 0, 0},
    {158, "DEXTR", 0x77, 0x00, DRRPW_X_ds1_ds2_c, 9, 1, 5, 0, 2, 0},
    {169, "DISABLE", 0x0D, 0x0D, DSYS__, 0, 0, 0, 19, 0, 0},
    {173, "DIV.F", 0x4B, 0x05, DRR_X_ds1_ds2_n, 0, 1, 5, 35, 0, 0},
    {177, "DSYNC", 0x0D, 0x12, DSYS__, 0, 0, 0, 18, 0, 0},
    {178, "DVADJ", 0x6B, 0x0D, DRRR_X_Es3_ds2_n, 0, 3, 5, 0, 0, 0},
    {179, "DVINIT", 0x4B, 0x1A, DRR_X_ds1_ds2_n, 0, 3, 5, 0, 0, 0},
    {180, "DVINIT.B", 0x4B, 0x5A, DRR_X_ds1_ds2_n, 0, 3, 5, 0, 0, 0},
    {181, "DVINIT.BU", 0x4B, 0x4A, DRR_X_ds1_ds2_n, 0, 3, 5, 0, 0, 0},
    {182, "DVINIT.H", 0x4B, 0x3A, DRR_X_ds1_ds2_n, 0, 3, 5, 0, 0, 0},
    {183, "DVINIT.HU", 0x4B, 0x2A, DRR_X_ds1_ds2_n, 0, 3, 5, 0, 0, 0},
    {184, "DVINIT.U", 0x4B, 0x0A, DRR_X_ds1_ds2_n, 0, 3, 5, 0, 0, 0},
    {185, "DVSTEP", 0x6B, 0x0F, DRRR_X_Es3_ds2_n, 0, 3, 5, 0, 0, 0},
    {186, "DVSTEP.U", 0x6B, 0x0E, DRRR_X_Es3_ds2_n, 0, 3, 5, 0, 0, 0},
    {187, "ENABLE", 0x0D, 0x0C, DSYS__, 0, 0, 0, 19, 0, 0},
    {188, "EQ", 0x3A, 0x00, DSRR_Xd15_ds1_ds2, 0, 1, 7, 0, 0, 0},
    {189, "EQ", 0x8B, 0x10, DRC_X_ds1_c, 2, 1, 5, 0, 1, 0},
    {190, "EQ", 0x0B, 0x10, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {191, "EQ", 0xBA, 0x00, DSRC_Xd15_ds1_c, 1, 1, 7, 0, 1, 0},
    {192, "EQ.A", 0x01, 0x40, DRR_X_as1_as2, 0, 1, 5, 22, 0, 0},
    {193, "EQ.B", 0x0B, 0x50, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {194, "EQ.H", 0x0B, 0x70, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {195, "EQ.W", 0x0B, 0x90, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {196, "EQANY.B", 0x8B, 0x56, DRC_X_ds1_c, 2, 1, 5, 0, 1, 0},
    {197, "EQANY.B", 0x0B, 0x56, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {198, "EQANY.H", 0x8B, 0x76, DRC_X_ds1_c, 2, 1, 5, 0, 1, 0},
    {199, "EQANY.H", 0x0B, 0x76, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {200, "EQZ.A", 0x01, 0x48, DRR_X_as1, 0, 1, 5, 22, 0, 0},
    {201, "EXTR", 0x17, 0x02, DRRRR_X_ds1_Es3, 0, 1, 5, 0, 0, 0},
    {202, "EXTR", 0x37, 0x02, DRRPW_X_ds1_c_c, 9, 1, 5, 0, 2, 0},
    {203, "EXTR", 0x57, 0x02, DRRRW_X_ds1_ds3_c, 7, 1, 5, 0, 2, 0},
    {204, "EXTR.U", 0x17, 0x03, DRRRR_X_ds1_Es3, 0, 1, 5, 0, 0, 0},
    {205, "EXTR.U", 0x37, 0x03, DRRPW_X_ds1_c_c, 9, 1, 5, 0, 2, 0},
    {206, "EXTR.U", 0x57, 0x03, DRRRW_X_ds1_ds3_c, 7, 1, 5, 0, 2, 0},
    {214, "FTOI", 0x4B, 0x10, DRR_X_ds1_n, 0, 1, 5, 35, 0, 0},
    {216, "FTOIZ", 0x4B, 0x13, DRR_X_ds1_n, 0, 1, 5, 35, 0, 0},
    {217, "FTOQ31", 0x4B, 0x11, DRR_X_ds1_ds2_n, 0, 1, 5, 35, 0, 0},
    {218, "FTOQ31Z", 0x4B, 0x18, DRR_X_ds1_ds2_n, 0, 1, 5, 35, 0, 0},
    {219, "FTOU", 0x4B, 0x12, DRR_X_ds1_n, 0, 1, 5, 35, 0, 0},
    {220, "FTOUZ", 0x4B, 0x17, DRR_X_ds1_n, 0, 1, 5, 35, 0, 0},
    {221, "GE", 0x8B, 0x14, DRC_X_ds1_c, 2, 1, 5, 0, 1, 0},
    {222, "GE", 0x0B, 0x14, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {223, "GE.A", 0x01, 0x43, DRR_X_as1_as2, 0, 1, 5, 22, 0, 0},
    {224, "GE.U", 0x8B, 0x15, DRC_X_ds1_c, 2, 1, 5, 0, 2, 0},
    {225, "GE.U", 0x0B, 0x15, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {228, "IMASK", 0x37, 0x01, DRRPW_X_ds2_c_c, 9, 3, 5, 0, 2, 0},
    {229, "IMASK", 0x57, 0x01, DRRRW_X_ds2_ds3_c, 7, 3, 5, 0, 2, 0},
    {230, "IMASK", 0xB7, 0x01, DRCPW_X_c_c_c, 10, 3, 5, 0, 2, 0},
    {231, "IMASK", 0xD7, 0x01, DRCRW_X_c_ds3_c, 8, 3, 5, 0, 2, 0},
    {232, "INS.T", 0x67, 0x00, DBIT_X_ds1_bit_ds2_bit, 6, 1, 5, 0, 2, 0},
    {233, "INSERT", 0x17, 0x00, DRRRR_X_ds1_ds2_Es3, 0, 1, 5, 0, 0, 0},
    {234, "INSERT", 0x37, 0x00, DRRPW_X_ds1_ds2_c_c, 9, 1, 5, 0, 2, 0},
    {235, "INSERT", 0x57, 0x00, DRRRW_X_ds1_ds2_ds3_c, 7, 1, 5, 0, 2, 0},
    {236, "INSERT", 0x97, 0x00, DRCRR_X_ds1_c_Es3, 11, 1, 5, 0, 0, 0},
    {237, "INSERT", 0xB7, 0x00, DRCPW_X_ds1_c_c_c, 10, 1, 5, 0, 2, 0},
    {238, "INSERT", 0xD7, 0x00, DRCRW_X_ds1_c_ds3_c, 8, 1, 5, 0, 2, 0},
    {239, "INSN.T", 0x67, 0x01, DBIT_X_ds1_bit_ds2_bit, 6, 1, 5, 0, 2, 0},
    {240, "ISYNC", 0x0D, 0x13, DSYS__, 0, 0, 0, 18, 0, 0},
    {242, "ITOF", 0x4B, 0x14, DRR_X_ds1_n, 0, 1, 5, 35, 0, 0},
    {243, "IXMAX", 0x6B, 0x0A, DRRR_X_Es3_ds2_n, 0, 3, 5, 0, 0, 0},
    {244, "IXMAX.U", 0x6B, 0x0B, DRRR_X_Es3_ds2_n, 0, 3, 5, 0, 0, 0},
    {245, "IXMIN", 0x6B, 0x08, DRRR_X_Es3_ds2_n, 0, 3, 5, 0, 0, 0},
    {246, "IXMIN.U", 0x6B, 0x09, DRRR_X_Es3_ds2_n, 0, 3, 5, 0, 0, 0},
    {247, "J", 0x1D, 0x00, DB___c, 2, 0, 0, 10, 1, 0},
    {248, "J", 0x3C, 0x00, DSB___c, 2, 0, 0, 10, 1, 0},
    {249, "JA", 0x9D, 0x00, DB___c, 3, 0, 0, 10, 0, 0},
    {250, "JEQ", 0x1E, 0x00, DSBC___d15_c_c, 4, 0, 0, 10, 1, 0},
    {251, "JEQ", 0x3E, 0x00, DSBR___d15_ds2_c, 3, 0, 0, 10, 1, 0},
    {252, "JEQ", 0x5F, 0x00, DBRR___ds1_ds2_c, 1, 0, 0, 10, 1, 0},
    {255, "JEQ", 0xDF, 0x00, DBRC___ds1_c_c, 4, 0, 0, 10, 1, 0},
    {256, "JEQ.A", 0x7D, 0x00, DBRR___as1_as2_c, 1, 0, 0, 10, 1, 0},
    {257, "JGE", 0x7F, 0x00, DBRR___ds1_ds2_c, 1, 0, 0, 10, 1, 0},
    {258, "JGE", 0xFF, 0x00, DBRC___ds1_c_c, 4, 0, 0, 10, 1, 0},
    {259, "JGE.U", 0x7F, 0x01, DBRR___ds1_ds2_c, 1, 0, 0, 10, 2, 0},
    {260, "JGE.U", 0xFF, 0x01, DBRC___ds1_c_c, 4, 0, 0, 10, 2, 0},
    {261, "JGEZ", 0xCE, 0x00, DSBR___ds2_c, 3, 0, 0, 10, 1, 0},
    {262, "JGTZ", 0x4E, 0x00, DSBR___ds2_c, 3, 0, 0, 10, 1, 0},
    {263, "JI", 0x2D, 0x03, DRR___as1, 0, 0, 0, 10, 0, 0},
    {264, "JI", 0xDC, 0x00, DSR___as1, 0, 0, 0, 10, 0, 0},
    {265, "JL", 0x5D, 0x00, DB___c, 2, 1, 10, 10, 1, 0},
    {266, "JLA", 0xDD, 0x00, DB___c, 3, 1, 10, 10, 0, 0},
    {267, "JLEZ", 0x8E, 0x00, DSBR___ds2_c, 3, 0, 0, 10, 1, 0},
    {268, "JLI", 0x2D, 0x02, DRR___as1, 0, 1, 10, 10, 0, 0},
    {269, "JLT", 0x3F, 0x00, DBRR___ds1_ds2_c, 1, 0, 0, 10, 1, 0},
    {270, "JLT", 0xBF, 0x00, DBRC___ds1_c_c, 4, 0, 0, 10, 1, 0},
    {271, "JLT.U", 0x3F, 0x01, DBRR___ds1_ds2_c, 1, 0, 0, 10, 2, 0},
    {272, "JLT.U", 0xBF, 0x01, DBRC___ds1_c_c, 4, 0, 0, 10, 2, 0},
    {273, "JLTZ", 0x0E, 0x00, DSBR___ds2_c, 3, 0, 0, 10, 1, 0},
    {274, "JNE", 0x5E, 0x00, DSBC___d15_c_c, 4, 0, 0, 10, 1, 0},
    {275, "JNE", 0x5F, 0x01, DBRR___ds1_ds2_c, 1, 0, 0, 10, 1, 0},
    {276, "JNE", 0x7E, 0x00, DSBR___d15_ds2_c, 3, 0, 0, 10, 1, 0},
    {278, "JNE", 0xDF, 0x01, DBRC___ds1_c_c, 4, 0, 0, 10, 1, 0},
    {280, "JNE.A", 0x7D, 0x01, DBRR___as1_as2_c, 1, 0, 0, 10, 1, 0},
    {281, "JNED", 0x1F, 0x01, DBRR___ds1_ds2_c, 1, 1, 1, 10, 1, 0},
    {282, "JNED", 0x9F, 0x01, DBRC___ds1_c_c, 4, 1, 1, 10, 1, 0},
    {283, "JNEI", 0x1F, 0x00, DBRR___ds1_ds2_c, 1, 1, 1, 10, 1, 0},
    {284, "JNEI", 0x9F, 0x00, DBRC___ds1_c_c, 4, 1, 1, 10, 1, 0},
    {285, "JNZ", 0xEE, 0x00, DSB___d15_c, 2, 0, 0, 10, 1, 0},
    {286, "JNZ", 0xF6, 0x00, DSBR___ds2_c, 3, 0, 0, 10, 1, 0},
    {287, "JNZ.A", 0x7C, 0x00, DSBR___as2_c, 3, 0, 0, 10, 1, 0},
    {288, "JNZ.A", 0xBD, 0x01, DBRR___as1_c, 1, 0, 0, 10, 1, 0},
    {289, "JNZ.T", 0x6F, 0x01, DBRN___ds1_bit_c, 5, 0, 0, 10, 1, 0},
    {290, "JNZ.T", 0xAE, 0x00, DSBRN___d15_bit_c, 9, 0, 0, 10, 1, 0},
    {292, "JZ", 0x6E, 0x00, DSB___d15_c, 2, 0, 0, 10, 1, 0},
    {293, "JZ", 0x76, 0x00, DSBR___ds2_c, 3, 0, 0, 10, 1, 0},
    {294, "JZ.A", 0xBC, 0x00, DSBR___as2_c, 3, 0, 0, 10, 1, 0},
    {295, "JZ.A", 0xBD, 0x00, DBRR___as1_c, 1, 0, 0, 10, 1, 0},
    {296, "JZ.T", 0x2E, 0x00, DSBRN___d15_bit_c, 9, 0, 0, 10, 1, 0},
    {297, "JZ.T", 0x6F, 0x00, DBRN___ds1_bit_c, 5, 0, 0, 10, 1, 0},
    {298, "LD.A", 0x29, 0x16, DBO_X_circ_c, 3, 1, 2, 2, 0, 4},
    {299, "LD.A", 0x29, 0x06, DBO_X_brev, 3, 1, 2, 2, 0, 4},
    {300, "LD.A", 0x85, 0x02, DABS_X_c, 1, 1, 2, 2, 0, 4},
    {301, "LD.A", 0x09, 0x16, DBO_X_pre_c, 3, 1, 2, 2, 0, 4},
    {302, "LD.A", 0x09, 0x26, DBO_X_base_offset_c, 3, 1, 2, 2, 0, 4},
    {303, "LD.A", 0x09, 0x06, DBO_X_post_c, 3, 1, 2, 2, 0, 4},
    {304, "LD.A", 0x99, 0x00, DBOL_X_base_offset_c, 2, 1, 2, 2, 0, 4},
    {305, "LD.A", 0xC4, 0x00, DSLR_X_impl_post, 0, 1, 2, 2, 0, 4},
    {306, "LD.A", 0xC8, 0x00, DSLRO_X_base_offset15_c, 5, 1, 2, 2, 0, 4},
    {307, "LD.A", 0xCC, 0x00, DSRO_Xa15_base_offset_c, 10, 1, 8, 2, 0, 4},
    {308, "LD.A", 0xD4, 0x00, DSLR_X_base_offset, 0, 1, 2, 2, 0, 4},
    {309, "LD.A", 0xD8, 0x00, DSC_Xa15_base_offset10_c, 8, 1, 8, 2, 0, 4},
    {310, "LD.B", 0x29, 0x00, DBO_X_brev, 3, 1, 1, 2, 1, 1},
    {311, "LD.B", 0x29, 0x10, DBO_X_circ_c, 3, 1, 1, 2, 1, 1},
    {312, "LD.B", 0x05, 0x00, DABS_X_c, 1, 1, 1, 2, 1, 1},
    {314, "LD.B", 0x09, 0x00, DBO_X_post_c, 3, 1, 1, 2, 1, 1},
    {315, "LD.B", 0x09, 0x10, DBO_X_pre_c, 3, 1, 1, 2, 1, 1},
    {316, "LD.B", 0x09, 0x20, DBO_X_base_offset_c, 3, 1, 1, 2, 1, 1},
    {317, "LD.BU", 0x14, 0x00, DSLR_X_base_offset, 0, 1, 1, 2, 2, 1},
    {318, "LD.BU", 0x29, 0x01, DBO_X_brev, 3, 1, 1, 2, 2, 1},
    {319, "LD.BU", 0x29, 0x11, DBO_X_circ_c, 3, 1, 1, 2, 2, 1},
    {321, "LD.BU", 0x04, 0x00, DSLR_X_impl_post, 0, 1, 1, 2, 2, 1},
    {322, "LD.BU", 0x05, 0x01, DABS_X_c, 1, 1, 1, 2, 2, 1},
    {323, "LD.BU", 0x08, 0x00, DSLRO_X_base_offset15_c, 5, 1, 1, 2, 2, 1},
    {324, "LD.BU", 0x09, 0x01, DBO_X_post_c, 3, 1, 1, 2, 2, 1},
    {325, "LD.BU", 0x09, 0x11, DBO_X_pre_c, 3, 1, 1, 2, 2, 1},
    {326, "LD.BU", 0x09, 0x21, DBO_X_base_offset_c, 3, 1, 1, 2, 2, 1},
    {327, "LD.BU", 0x0C, 0x00, DSRO_Xd15_base_offset_c, 10, 1, 7, 2, 2, 1},
    {328, "LD.D", 0x29, 0x15, DBO_X_circ_c, 3, 3, 1, 2, 0, 8},
    {329, "LD.D", 0x29, 0x05, DBO_X_brev, 3, 3, 1, 2, 0, 8},
    {330, "LD.D", 0x85, 0x01, DABS_X_c, 1, 3, 1, 2, 0, 8},
    {331, "LD.D", 0x09, 0x15, DBO_X_pre_c, 3, 3, 1, 2, 0, 8},
    {332, "LD.D", 0x09, 0x25, DBO_X_base_offset_c, 3, 3, 1, 2, 0, 8},
    {333, "LD.D", 0x09, 0x05, DBO_X_post_c, 3, 3, 1, 2, 0, 8},
    {334, "LD.DA", 0x29, 0x17, DBO_X_circ_c, 3, 3, 2, 2, 0, 8},
    {335, "LD.DA", 0x29, 0x07, DBO_X_brev, 3, 3, 2, 2, 0, 8},
    {336, "LD.DA", 0x85, 0x03, DABS_X_c, 1, 3, 2, 2, 0, 8},
    {337, "LD.DA", 0x09, 0x17, DBO_X_pre_c, 3, 3, 2, 2, 0, 8},
    {338, "LD.DA", 0x09, 0x27, DBO_X_base_offset_c, 3, 3, 2, 2, 0, 8},
    {339, "LD.DA", 0x09, 0x07, DBO_X_post_c, 3, 3, 2, 2, 0, 8},
    {343, "LD.H", 0x29, 0x12, DBO_X_circ_c, 3, 1, 1, 2, 1, 2},
    {344, "LD.H", 0x29, 0x02, DBO_X_brev, 3, 1, 1, 2, 1, 2},
    {345, "LD.H", 0x05, 0x02, DABS_X_c, 1, 1, 1, 2, 1, 2},
    {346, "LD.H", 0x84, 0x00, DSLR_X_impl_post, 0, 1, 1, 2, 1, 2},
    {347, "LD.H", 0x88, 0x00, DSLRO_X_base_offset15_c, 5, 1, 1, 2, 1, 2},
    {348, "LD.H", 0x8C, 0x00, DSRO_Xd15_base_offset_c, 10, 1, 7, 2, 1, 2},
    {349, "LD.H", 0x09, 0x12, DBO_X_pre_c, 3, 1, 1, 2, 1, 2},
    {350, "LD.H", 0x09, 0x02, DBO_X_post_c, 3, 1, 1, 2, 1, 2},
    {351, "LD.H", 0x09, 0x22, DBO_X_base_offset_c, 3, 1, 1, 2, 1, 2},
    {352, "LD.H", 0x94, 0x00, DSLR_X_base_offset, 0, 1, 1, 2, 1, 2},
    {354, "LD.HU", 0x29, 0x13, DBO_X_circ_c, 3, 1, 1, 2, 2, 2},
    {355, "LD.HU", 0x29, 0x03, DBO_X_brev, 3, 1, 1, 2, 2, 2},
    {356, "LD.HU", 0x05, 0x03, DABS_X_c, 1, 1, 1, 2, 2, 2},
    {357, "LD.HU", 0x09, 0x13, DBO_X_pre_c, 3, 1, 1, 2, 2, 2},
    {358, "LD.HU", 0x09, 0x23, DBO_X_base_offset_c, 3, 1, 1, 2, 2, 2},
    {359, "LD.HU", 0x09, 0x03, DBO_X_post_c, 3, 1, 1, 2, 2, 2},
    {361, "LD.Q", 0x29, 0x18, DBO_X_circ_c, 3, 1, 1, 2, 3, 2},
    {362, "LD.Q", 0x29, 0x08, DBO_X_brev, 3, 1, 1, 2, 3, 2},
    {363, "LD.Q", 0x45, 0x00, DABS_X_c, 1, 1, 1, 2, 3, 2},
    {364, "LD.Q", 0x09, 0x18, DBO_X_pre_c, 3, 1, 1, 2, 3, 2},
    {365, "LD.Q", 0x09, 0x28, DBO_X_base_offset_c, 3, 1, 1, 2, 3, 2},
    {366, "LD.Q", 0x09, 0x08, DBO_X_post_c, 3, 1, 1, 2, 3, 2},
    {367, "LD.W", 0x19, 0x00, DBOL_X_base_offset_c, 2, 1, 1, 2, 0, 4},
    {368, "LD.W", 0x29, 0x14, DBO_X_circ_c, 3, 1, 1, 2, 0, 4},
    {369, "LD.W", 0x29, 0x04, DBO_X_brev, 3, 1, 1, 2, 0, 4},
    {370, "LD.W", 0x44, 0x00, DSLR_X_impl_post, 0, 1, 1, 2, 0, 4},
    {371, "LD.W", 0x48, 0x00, DSLRO_X_base_offset15_c, 5, 1, 1, 2, 0, 4},
    {372, "LD.W", 0x4C, 0x00, DSRO_Xd15_base_offset_c, 10, 1, 7, 2, 0, 4},
    {373, "LD.W", 0x54, 0x00, DSLR_X_base_offset, 0, 1, 1, 2, 0, 4},
    {374, "LD.W", 0x58, 0x00, DSC_Xd15_base_offset10_c, 8, 1, 7, 2, 0, 4},
    {375, "LD.W", 0x85, 0x00, DABS_X_c, 1, 1, 1, 2, 0, 4},
    {376, "LD.W", 0x09, 0x14, DBO_X_pre_c, 3, 1, 1, 2, 0, 4},
    {377, "LD.W", 0x09, 0x24, DBO_X_base_offset_c, 3, 1, 1, 2, 0, 4},
    {378, "LD.W", 0x09, 0x04, DBO_X_post_c, 3, 1, 1, 2, 0, 4},
    {379, "LDLCX", 0x15, 0x02, DABS___c, 1, 0, 0, 3, 0, 20},
    {380, "LDLCX", 0x49, 0x24, DBO___base_offset_c, 3, 0, 0, 3, 1, 20},
    {381, "LDMST", 0x49, 0x01, DBO___post_c_Es1, 3, 1, 4, 8, 0, 4},
    {382, "LDMST", 0x49, 0x11, DBO___pre_c_Es1, 3, 1, 4, 8, 0, 4},
    {383, "LDMST", 0x49, 0x21, DBO___base_offset_c_Es1, 3, 0, 0, 8, 0, 4},
    {384, "LDMST", 0x69, 0x01, DBO___brev_Es1, 3, 3, 4, 8, 0, 4},
    {385, "LDMST", 0x69, 0x11, DBO___circ_c_Es1, 3, 3, 4, 8, 0, 4},
    {386, "LDMST", 0xE5, 0x01, DABS___c_Es1, 1, 0, 0, 8, 0, 4},
    {387, "LDUCX", 0x15, 0x03, DABS___c, 1, 0, 0, 3, 0, 21},
    {388, "LDUCX", 0x49, 0x25, DBO___base_offset_c, 3, 0, 0, 3, 1, 21},
    {389, "LEA", 0x49, 0x28, DBO_X_base_offset_c, 3, 1, 2, 2, 12, 0},
    {390, "LEA", 0xC5, 0x00, DABS_X_c, 1, 1, 2, 2, 12, 0},
    {391, "LEA", 0xD9, 0x00, DBOL_X_base_offset_c, 2, 1, 2, 2, 12, 0},
    {393, "LOOP", 0xFC, 0x00, DSBR___as2_c, 3, 1, 4, 11, 9, 0},
    {394, "LOOP", 0xFD, 0x00, DBRR___as2_c, 1, 1, 4, 11, 1, 0},
    {395, "LOOPU", 0xFD, 0x01, DBRR___c, 1, 0, 0, 11, 1, 0},
    {397, "LT", 0x7A, 0x00, DSRR_Xd15_ds1_ds2, 0, 1, 7, 0, 0, 0},
    {398, "LT", 0x8B, 0x12, DRC_X_ds1_c, 2, 1, 5, 0, 1, 0},
    {399, "LT", 0x0B, 0x12, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {400, "LT", 0xFA, 0x00, DSRC_Xd15_ds1_c, 1, 1, 7, 0, 1, 0},
    {401, "LT.A", 0x01, 0x42, DRR_X_as1_as2, 0, 1, 5, 22, 0, 0},
    {402, "LT.B", 0x0B, 0x52, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {403, "LT.BU", 0x0B, 0x53, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {404, "LT.H", 0x0B, 0x72, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {405, "LT.HU", 0x0B, 0x73, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {406, "LT.U", 0x8B, 0x13, DRC_X_ds1_c, 2, 1, 5, 0, 2, 0},
    {407, "LT.U", 0x0B, 0x13, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {408, "LT.W", 0x0B, 0x92, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {409, "LT.WU", 0x0B, 0x93, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {411, "MADD", 0x13, 0x01, DRCR_X_ds3_ds1_c, 4, 1, 5, 23, 1, 0},
    {412, "MADD", 0x13, 0x03, DRCR_X_Es3_ds1_c, 4, 3, 5, 23, 1, 0},
    {413, "MADD", 0x03, 0x6A, DRRR2_X_Es3_ds1_ds2, 0, 3, 5, 23, 0, 0},
    {414, "MADD", 0x03, 0x0A, DRRR2_X_ds3_ds1_ds2, 0, 1, 5, 23, 0, 0},
    {416, "MADD.F", 0x6B, 0x06, DRRR_X_ds3_ds1_ds2_n, 3, 1, 5, 36, 0, 0},
    {417, "MADD.H", 0x83, 0x18, DRRR1_X_Es3_ds1_ds2_ul_c, 3, 3, 5, 23, 2, 0},
    {418, "MADD.H", 0x83, 0x19, DRRR1_X_Es3_ds1_ds2_lu_c, 3, 3, 5, 23, 2, 0},
    {419, "MADD.H", 0x83, 0x1A, DRRR1_X_Es3_ds1_ds2_ll_c, 3, 3, 5, 23, 2, 0},
    {420, "MADD.H", 0x83, 0x1B, DRRR1_X_Es3_ds1_ds2_uu_c, 3, 3, 5, 23, 2, 0},
    {421, "MADD.Q", 0x43, 0x00, DRRR1_X_ds3_ds1_ds2_u_c, 3, 1, 5, 23, 2, 0},
    {422, "MADD.Q", 0x43, 0x01, DRRR1_X_ds3_ds1_ds2_l_c, 3, 1, 5, 23, 2, 0},
    {423, "MADD.Q", 0x43, 0x18, DRRR1_X_Es3_ds1_ds2_u_c, 3, 3, 5, 23, 2, 0},
    {424, "MADD.Q", 0x43, 0x19, DRRR1_X_Es3_ds1_ds2_l_c, 3, 3, 5, 23, 2, 0},
    {425, "MADD.Q", 0x43, 0x1B, DRRR1_X_Es3_ds1_ds2_c, 3, 3, 5, 23, 2, 0},
    {426, "MADD.Q", 0x43, 0x1C, DRRR1_X_Es3_ds1_u_ds2_u_c, 3, 3, 5, 23, 2, 0},
    {427, "MADD.Q", 0x43, 0x1D, DRRR1_X_Es3_ds1_l_ds2_l_c, 3, 3, 5, 23, 2, 0},
    {428, "MADD.Q", 0x43, 0x02, DRRR1_X_ds3_ds1_ds2_c, 3, 1, 5, 23, 2, 0},
    {429, "MADD.Q", 0x43, 0x04, DRRR1_X_ds3_ds1_u_ds2_u_c, 3, 1, 5, 23, 2, 0},
    {430, "MADD.Q", 0x43, 0x05, DRRR1_X_ds3_ds1_l_ds2_l_c, 3, 1, 5, 23, 2, 0},
    {431, "MADD.U", 0x13, 0x02, DRCR_X_Es3_ds1_c, 4, 3, 5, 23, 2, 0},
    {432, "MADD.U", 0x03, 0x68, DRRR2_X_Es3_ds1_ds2, 0, 3, 5, 23, 0, 0},
    {433, "MADDM.H", 0x83, 0x1C, DRRR1_X_Es3_ds1_ds2_ul_c, 3, 3, 5, 23, 2, 0},
    {434, "MADDM.H", 0x83, 0x1D, DRRR1_X_Es3_ds1_ds2_lu_c, 3, 3, 5, 23, 2, 0},
    {435, "MADDM.H", 0x83, 0x1E, DRRR1_X_Es3_ds1_ds2_ll_c, 3, 3, 5, 23, 2, 0},
    {436, "MADDM.H", 0x83, 0x1F, DRRR1_X_Es3_ds1_ds2_uu_c, 3, 3, 5, 23, 2, 0},
    {437, "MADDMS.H", 0x83, 0x3C, DRRR1_X_Es3_ds1_ds2_ul_c, 3, 3, 5, 23, 2, 0},
    {438, "MADDMS.H", 0x83, 0x3D, DRRR1_X_Es3_ds1_ds2_lu_c, 3, 3, 5, 23, 2, 0},
    {439, "MADDMS.H", 0x83, 0x3E, DRRR1_X_Es3_ds1_ds2_ll_c, 3, 3, 5, 23, 2, 0},
    {440, "MADDMS.H", 0x83, 0x3F, DRRR1_X_Es3_ds1_ds2_uu_c, 3, 3, 5, 23, 2, 0},
    {441, "MADDR.H", 0x43, 0x1E, DRRR1_X_Es3_ds1_ds2_ul_c, 3, 1, 5, 23, 2, 0},
    {442, "MADDR.H", 0x83, 0x0C, DRRR1_X_ds3_ds1_ds2_ul_c, 3, 1, 5, 23, 2, 0},
    {443, "MADDR.H", 0x83, 0x0D, DRRR1_X_ds3_ds1_ds2_lu_c, 3, 1, 5, 23, 2, 0},
    {444, "MADDR.H", 0x83, 0x0E, DRRR1_X_ds3_ds1_ds2_ll_c, 3, 1, 5, 23, 2, 0},
    {445, "MADDR.H", 0x83, 0x0F, DRRR1_X_ds3_ds1_ds2_uu_c, 3, 1, 5, 23, 2, 0},
    {446, "MADDR.Q", 0x43, 0x06, DRRR1_X_ds3_ds1_u_ds2_u_c, 3, 1, 5, 23, 2, 0},
    {447, "MADDR.Q", 0x43, 0x07, DRRR1_X_ds3_ds1_l_ds2_l_c, 3, 1, 5, 23, 2, 0},
    {448, "MADDRS.H", 0x43, 0x3E, DRRR1_X_Es3_ds1_ds2_ul_c, 3, 1, 5, 23, 2, 0},
    {449, "MADDRS.H", 0x83, 0x2C, DRRR1_X_ds3_ds1_ds2_ul_c, 3, 1, 5, 23, 2, 0},
    {450, "MADDRS.H", 0x83, 0x2D, DRRR1_X_ds3_ds1_ds2_lu_c, 3, 1, 5, 23, 2, 0},
    {451, "MADDRS.H", 0x83, 0x2E, DRRR1_X_ds3_ds1_ds2_ll_c, 3, 1, 5, 23, 2, 0},
    {452, "MADDRS.H", 0x83, 0x2F, DRRR1_X_ds3_ds1_ds2_uu_c, 3, 1, 5, 23, 2, 0},
    {453, "MADDRS.Q", 0x43, 0x26, DRRR1_X_ds3_ds1_u_ds2_u_c, 3, 1, 5, 23, 2, 0},
    {454, "MADDRS.Q", 0x43, 0x27, DRRR1_X_ds3_ds1_l_ds2_l_c, 3, 1, 5, 23, 2, 0},
    {455, "MADDS", 0x13, 0x05, DRCR_X_ds3_ds1_c, 4, 1, 5, 23, 1, 0},
    {456, "MADDS", 0x13, 0x07, DRCR_X_Es3_ds1_c, 4, 3, 5, 23, 1, 0},
    {457, "MADDS", 0x03, 0x8A, DRRR2_X_ds3_ds1_ds2, 0, 1, 5, 23, 0, 0},
    {458, "MADDS", 0x03, 0xEA, DRRR2_X_Es3_ds1_ds2, 0, 3, 5, 23, 0, 0},
    {459, "MADDS.H", 0x83, 0x38, DRRR1_X_Es3_ds1_ds2_ul_c, 3, 3, 5, 23, 2, 0},
    {460, "MADDS.H", 0x83, 0x39, DRRR1_X_Es3_ds1_ds2_lu_c, 3, 3, 5, 23, 2, 0},
    {461, "MADDS.H", 0x83, 0x3A, DRRR1_X_Es3_ds1_ds2_ll_c, 3, 3, 5, 23, 2, 0},
    {462, "MADDS.H", 0x83, 0x3B, DRRR1_X_Es3_ds1_ds2_uu_c, 3, 3, 5, 23, 2, 0},
    {463, "MADDS.Q", 0x43, 0x20, DRRR1_X_ds3_ds1_ds2_u_c, 3, 1, 5, 23, 2, 0},
    {464, "MADDS.Q", 0x43, 0x21, DRRR1_X_ds3_ds1_ds2_l_c, 3, 1, 5, 23, 2, 0},
    {465, "MADDS.Q", 0x43, 0x22, DRRR1_X_ds3_ds1_ds2_c, 3, 1, 5, 23, 2, 0},
    {466, "MADDS.Q", 0x43, 0x24, DRRR1_X_ds3_ds1_u_ds2_u_c, 3, 1, 5, 23, 2, 0},
    {467, "MADDS.Q", 0x43, 0x25, DRRR1_X_ds3_ds1_l_ds2_l_c, 3, 1, 5, 23, 2, 0},
    {468, "MADDS.Q", 0x43, 0x38, DRRR1_X_Es3_ds1_ds2_u_c, 3, 3, 5, 23, 2, 0},
    {469, "MADDS.Q", 0x43, 0x39, DRRR1_X_Es3_ds1_ds2_l_c, 3, 3, 5, 23, 2, 0},
    {470, "MADDS.Q", 0x43, 0x3B, DRRR1_X_Es3_ds1_ds2_c, 3, 3, 5, 23, 2, 0},
    {471, "MADDS.Q", 0x43, 0x3C, DRRR1_X_Es3_ds1_u_ds2_u_c, 3, 3, 5, 23, 2, 0},
    {472, "MADDS.Q", 0x43, 0x3D, DRRR1_X_Es3_ds1_l_ds2_l_c, 3, 3, 5, 23, 2, 0},
    {473, "MADDS.U", 0x13, 0x04, DRCR_X_ds3_ds1_c, 4, 1, 5, 23, 2, 0},
    {474, "MADDS.U", 0x13, 0x06, DRCR_X_Es3_ds1_c, 4, 3, 5, 23, 2, 0},
    {475, "MADDS.U", 0x03, 0x88, DRRR2_X_ds3_ds1_ds2, 0, 1, 5, 23, 0, 0},
    {476, "MADDS.U", 0x03, 0xE8, DRRR2_X_Es3_ds1_ds2, 0, 3, 5, 23, 0, 0},
    {477, "MADDSU.H", 0xC3, 0x18, DRRR1_X_Es3_ds1_ds2_ul_c, 3, 3, 5, 23, 2, 0},
    {478, "MADDSU.H", 0xC3, 0x19, DRRR1_X_Es3_ds1_ds2_lu_c, 3, 3, 5, 23, 2, 0},
    {479, "MADDSU.H", 0xC3, 0x1A, DRRR1_X_Es3_ds1_ds2_ll_c, 3, 3, 5, 23, 2, 0},
    {480, "MADDSU.H", 0xC3, 0x1B, DRRR1_X_Es3_ds1_ds2_uu_c, 3, 3, 5, 23, 2, 0},
    {481, "MADDSUM.H", 0xC3, 0x1C, DRRR1_X_Es3_ds1_ds2_ul_c, 3, 3, 5, 23, 2, 0},
    {482, "MADDSUM.H", 0xC3, 0x1D, DRRR1_X_Es3_ds1_ds2_lu_c, 3, 3, 5, 23, 2, 0},
    {483, "MADDSUM.H", 0xC3, 0x1E, DRRR1_X_Es3_ds1_ds2_ll_c, 3, 3, 5, 23, 2, 0},
    {484, "MADDSUM.H", 0xC3, 0x1F, DRRR1_X_Es3_ds1_ds2_uu_c, 3, 3, 5, 23, 2, 0},
    {485, "MADDSUMS.H", 0xC3, 0x3C, DRRR1_X_Es3_ds1_ds2_ul_c, 3, 3, 5, 23, 2, 0},
    {486, "MADDSUMS.H", 0xC3, 0x3D, DRRR1_X_Es3_ds1_ds2_lu_c, 3, 3, 5, 23, 2, 0},
    {487, "MADDSUMS.H", 0xC3, 0x3E, DRRR1_X_Es3_ds1_ds2_ll_c, 3, 3, 5, 23, 2, 0},
    {488, "MADDSUMS.H", 0xC3, 0x3F, DRRR1_X_Es3_ds1_ds2_uu_c, 3, 3, 5, 23, 2, 0},
    {489, "MADDSUR.H", 0xC3, 0x0C, DRRR1_X_ds3_ds1_ds2_ul_c, 3, 1, 5, 23, 2, 0},
    {490, "MADDSUR.H", 0xC3, 0x0D, DRRR1_X_ds3_ds1_ds2_lu_c, 3, 1, 5, 23, 2, 0},
    {491, "MADDSUR.H", 0xC3, 0x0E, DRRR1_X_ds3_ds1_ds2_ll_c, 3, 1, 5, 23, 2, 0},
    {492, "MADDSUR.H", 0xC3, 0x0F, DRRR1_X_ds3_ds1_ds2_uu_c, 3, 1, 5, 23, 2, 0},
    {493, "MADDSURS.H", 0xC3, 0x2C, DRRR1_X_ds3_ds1_ds2_ul_c, 3, 1, 5, 23, 2, 0},
    {494, "MADDSURS.H", 0xC3, 0x2D, DRRR1_X_ds3_ds1_ds2_lu_c, 3, 1, 5, 23, 2, 0},
    {495, "MADDSURS.H", 0xC3, 0x2E, DRRR1_X_ds3_ds1_ds2_ll_c, 3, 1, 5, 23, 2, 0},
    {496, "MADDSURS.H", 0xC3, 0x2F, DRRR1_X_ds3_ds1_ds2_uu_c, 3, 1, 5, 23, 2, 0},
    {497, "MADDSUS.H", 0xC3, 0x38, DRRR1_X_Es3_ds1_ds2_ul_c, 3, 3, 5, 23, 2, 0},
    {498, "MADDSUS.H", 0xC3, 0x39, DRRR1_X_Es3_ds1_ds2_lu_c, 3, 3, 5, 23, 2, 0},
    {499, "MADDSUS.H", 0xC3, 0x3A, DRRR1_X_Es3_ds1_ds2_ll_c, 3, 3, 5, 23, 2, 0},
    {500, "MADDSUS.H", 0xC3, 0x3B, DRRR1_X_Es3_ds1_ds2_uu_c, 3, 3, 5, 23, 2, 0},
    {501, "MAX", 0x8B, 0x1A, DRC_X_ds1_c, 2, 1, 5, 0, 1, 0},
    {502, "MAX", 0x0B, 0x1A, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {503, "MAX.B", 0x0B, 0x5A, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {504, "MAX.BU", 0x0B, 0x5B, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {507, "MAX.H", 0x0B, 0x7A, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {508, "MAX.HU", 0x0B, 0x7B, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {509, "MAX.U", 0x8B, 0x1B, DRC_X_ds1_c, 2, 1, 5, 0, 2, 0},
    {510, "MAX.U", 0x0B, 0x1B, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {511, "MFCR", 0x4D, 0x00, DRLC_X_c, 5, 1, 5, 18, 2, 0},
    {513, "MIN", 0x8B, 0x18, DRC_X_ds1_c, 2, 1, 5, 0, 1, 0},
    {514, "MIN", 0x0B, 0x18, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {515, "MIN.B", 0x0B, 0x58, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {516, "MIN.BU", 0x0B, 0x59, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {519, "MIN.H", 0x0B, 0x78, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {520, "MIN.HU", 0x0B, 0x79, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {521, "MIN.U", 0x8B, 0x19, DRC_X_ds1_c, 2, 1, 5, 0, 2, 0},
    {522, "MIN.U", 0x0B, 0x19, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {523, "MOV", 0x02, 0x00, DSRR_X_ds2, 0, 1, 1, 0, 0, 0},
    {524, "MOV", 0x3B, 0x00, DRLC_X_c, 5, 1, 5, 0, 1, 0},
    {525, "MOV", 0x82, 0x00, DSRC_X_c, 1, 1, 1, 0, 1, 0},
    {526, "MOV", 0x0B, 0x1F, DRR_X_ds2, 0, 1, 5, 0, 0, 0},
    {530, "MOV", 0xDA, 0x00, DSC_Xd15_c, 8, 1, 7, 0, 2, 0},
    {532, "MOV.A", 0x01, 0x63, DRR_X_ds2, 0, 1, 6, 22, 0, 0},
    {533, "MOV.A", 0x60, 0x00, DSRR_X_ds2, 0, 1, 2, 22, 0, 0},
    {534, "MOV.A", 0xA0, 0x00, DSRC_X_c, 1, 1, 2, 1, 2, 0},
    {535, "MOV.AA", 0x01, 0x00, DRR_X_as2, 0, 1, 6, 1, 0, 0},
    {536, "MOV.AA", 0x40, 0x00, DSRR_X_as2, 0, 1, 2, 1, 0, 0},
    {537, "MOV.D", 0x01, 0x4C, DRR_X_as2, 0, 1, 5, 22, 0, 0},
    {538, "MOV.D", 0x80, 0x00, DSRR_X_as2, 0, 1, 1, 22, 0, 0},
    {539, "MOV.U", 0xBB, 0x00, DRLC_X_c, 5, 1, 5, 0, 2, 0},
    {540, "MOVH", 0x7B, 0x00, DRLC_X_c, 5, 1, 5, 0, 3, 0},
    {541, "MOVH.A", 0x91, 0x00, DRLC_X_c, 5, 1, 6, 1, 3, 0},
    {542, "MSUB", 0x23, 0x6A, DRRR2_X_Es3_ds1_ds2, 0, 3, 5, 23, 0, 0},
    {543, "MSUB", 0x23, 0x0A, DRRR2_X_ds3_ds1_ds2, 0, 1, 5, 23, 0, 0},
    {544, "MSUB", 0x33, 0x01, DRCR_X_ds3_ds1_c, 4, 1, 5, 23, 1, 0},
    {545, "MSUB", 0x33, 0x03, DRCR_X_Es3_ds1_c, 4, 3, 5, 23, 1, 0},
    {547, "MSUB.F", 0x6B, 0x07, DRRR_X_ds3_ds1_ds2_n, 3, 1, 5, 36, 0, 0},
    {548, "MSUB.H", 0xA3, 0x18, DRRR1_X_Es3_ds1_ds2_ul_c, 3, 3, 5, 23, 2, 0},
    {549, "MSUB.H", 0xA3, 0x19, DRRR1_X_Es3_ds1_ds2_lu_c, 3, 3, 5, 23, 2, 0},
    {550, "MSUB.H", 0xA3, 0x1A, DRRR1_X_Es3_ds1_ds2_ll_c, 3, 3, 5, 23, 2, 0},
    {551, "MSUB.H", 0xA3, 0x1B, DRRR1_X_Es3_ds1_ds2_uu_c, 3, 3, 5, 23, 2, 0},
    {552, "MSUB.Q", 0x63, 0x00, DRRR1_X_ds3_ds1_ds2_u_c, 3, 1, 5, 23, 2, 0},
    {553, "MSUB.Q", 0x63, 0x01, DRRR1_X_ds3_ds1_ds2_l_c, 3, 1, 5, 23, 2, 0},
    {554, "MSUB.Q", 0x63, 0x18, DRRR1_X_Es3_ds1_ds2_u_c, 3, 3, 5, 23, 2, 0},
    {555, "MSUB.Q", 0x63, 0x19, DRRR1_X_Es3_ds1_ds2_l_c, 3, 3, 5, 23, 2, 0},
    {556, "MSUB.Q", 0x63, 0x1B, DRRR1_X_Es3_ds1_ds2_c, 3, 3, 5, 23, 2, 0},
    {557, "MSUB.Q", 0x63, 0x1C, DRRR1_X_Es3_ds1_u_ds2_u_c, 3, 3, 5, 23, 2, 0},
    {558, "MSUB.Q", 0x63, 0x1D, DRRR1_X_Es3_ds1_l_ds2_l_c, 3, 3, 5, 23, 2, 0},
    {559, "MSUB.Q", 0x63, 0x02, DRRR1_X_ds3_ds1_ds2_c, 3, 1, 5, 23, 2, 0},
    {560, "MSUB.Q", 0x63, 0x04, DRRR1_X_ds3_ds1_u_ds2_u_c, 3, 1, 5, 23, 2, 0},
    {561, "MSUB.Q", 0x63, 0x05, DRRR1_X_ds3_ds1_l_ds2_l_c, 3, 1, 5, 23, 2, 0},
    {562, "MSUB.U", 0x23, 0x68, DRRR2_X_Es3_ds1_ds2, 0, 3, 5, 23, 0, 0},
    {563, "MSUB.U", 0x33, 0x02, DRCR_X_Es3_ds1_c, 4, 3, 5, 23, 2, 0},
    {564, "MSUBAD.H", 0xE3, 0x18, DRRR1_X_Es3_ds1_ds2_ul_c, 3, 3, 5, 23, 2, 0},
    {565, "MSUBAD.H", 0xE3, 0x19, DRRR1_X_Es3_ds1_ds2_lu_c, 3, 3, 5, 23, 2, 0},
    {566, "MSUBAD.H", 0xE3, 0x1A, DRRR1_X_Es3_ds1_ds2_ll_c, 3, 3, 5, 23, 2, 0},
    {567, "MSUBAD.H", 0xE3, 0x1B, DRRR1_X_Es3_ds1_ds2_uu_c, 3, 3, 5, 23, 2, 0},
    {568, "MSUBADM.H", 0xE3, 0x1C, DRRR1_X_Es3_ds1_ds2_ul_c, 3, 3, 5, 23, 2, 0},
    {569, "MSUBADM.H", 0xE3, 0x1D, DRRR1_X_Es3_ds1_ds2_lu_c, 3, 3, 5, 23, 2, 0},
    {570, "MSUBADM.H", 0xE3, 0x1E, DRRR1_X_Es3_ds1_ds2_ll_c, 3, 3, 5, 23, 2, 0},
    {571, "MSUBADM.H", 0xE3, 0x1F, DRRR1_X_Es3_ds1_ds2_uu_c, 3, 3, 5, 23, 2, 0},
    {572, "MSUBADMS.H", 0xE3, 0x3C, DRRR1_X_Es3_ds1_ds2_ul_c, 3, 3, 5, 23, 2, 0},
    {573, "MSUBADMS.H", 0xE3, 0x3D, DRRR1_X_Es3_ds1_ds2_lu_c, 3, 3, 5, 23, 2, 0},
    {574, "MSUBADMS.H", 0xE3, 0x3E, DRRR1_X_Es3_ds1_ds2_ll_c, 3, 3, 5, 23, 2, 0},
    {575, "MSUBADMS.H", 0xE3, 0x3F, DRRR1_X_Es3_ds1_ds2_uu_c, 3, 3, 5, 23, 2, 0},
    {576, "MSUBADR.H", 0xE3, 0x0C, DRRR1_X_ds3_ds1_ds2_ul_c, 3, 1, 5, 23, 2, 0},
    {577, "MSUBADR.H", 0xE3, 0x0D, DRRR1_X_ds3_ds1_ds2_lu_c, 3, 1, 5, 23, 2, 0},
    {578, "MSUBADR.H", 0xE3, 0x0E, DRRR1_X_ds3_ds1_ds2_ll_c, 3, 1, 5, 23, 2, 0},
    {579, "MSUBADR.H", 0xE3, 0x0F, DRRR1_X_ds3_ds1_ds2_uu_c, 3, 1, 5, 23, 2, 0},
    {580, "MSUBADRS.H", 0xE3, 0x2C, DRRR1_X_ds3_ds1_ds2_ul_c, 3, 1, 5, 23, 2, 0},
    {581, "MSUBADRS.H", 0xE3, 0x2D, DRRR1_X_ds3_ds1_ds2_lu_c, 3, 1, 5, 23, 2, 0},
    {582, "MSUBADRS.H", 0xE3, 0x2E, DRRR1_X_ds3_ds1_ds2_ll_c, 3, 1, 5, 23, 2, 0},
    {583, "MSUBADRS.H", 0xE3, 0x2F, DRRR1_X_ds3_ds1_ds2_uu_c, 3, 1, 5, 23, 2, 0},
    {584, "MSUBADS.H", 0xE3, 0x38, DRRR1_X_Es3_ds1_ds2_ul_c, 3, 3, 5, 23, 2, 0},
    {585, "MSUBADS.H", 0xE3, 0x39, DRRR1_X_Es3_ds1_ds2_lu_c, 3, 3, 5, 23, 2, 0},
    {586, "MSUBADS.H", 0xE3, 0x3A, DRRR1_X_Es3_ds1_ds2_ll_c, 3, 3, 5, 23, 2, 0},
    {587, "MSUBADS.H", 0xE3, 0x3B, DRRR1_X_Es3_ds1_ds2_uu_c, 3, 3, 5, 23, 2, 0},
    {588, "MSUBM.H", 0xA3, 0x1C, DRRR1_X_Es3_ds1_ds2_ul_c, 3, 3, 5, 23, 2, 0},
    {589, "MSUBM.H", 0xA3, 0x1D, DRRR1_X_Es3_ds1_ds2_lu_c, 3, 3, 5, 23, 2, 0},
    {590, "MSUBM.H", 0xA3, 0x1E, DRRR1_X_Es3_ds1_ds2_ll_c, 3, 3, 5, 23, 2, 0},
    {591, "MSUBM.H", 0xA3, 0x1F, DRRR1_X_Es3_ds1_ds2_uu_c, 3, 3, 5, 23, 2, 0},
    {592, "MSUBMS.H", 0xA3, 0x3C, DRRR1_X_Es3_ds1_ds2_ul_c, 3, 3, 5, 23, 2, 0},
    {593, "MSUBMS.H", 0xA3, 0x3D, DRRR1_X_Es3_ds1_ds2_lu_c, 3, 3, 5, 23, 2, 0},
    {594, "MSUBMS.H", 0xA3, 0x3E, DRRR1_X_Es3_ds1_ds2_ll_c, 3, 3, 5, 23, 2, 0},
    {595, "MSUBMS.H", 0xA3, 0x3F, DRRR1_X_Es3_ds1_ds2_uu_c, 3, 3, 5, 23, 2, 0},
    {596, "MSUBR.H", 0x63, 0x1E, DRRR1_X_Es3_ds1_ds2_ul_c, 3, 1, 5, 23, 2, 0},
    {597, "MSUBR.H", 0xA3, 0x0C, DRRR1_X_ds3_ds1_ds2_ul_c, 3, 1, 5, 23, 2, 0},
    {598, "MSUBR.H", 0xA3, 0x0D, DRRR1_X_ds3_ds1_ds2_lu_c, 3, 1, 5, 23, 2, 0},
    {599, "MSUBR.H", 0xA3, 0x0E, DRRR1_X_ds3_ds1_ds2_ll_c, 3, 1, 5, 23, 2, 0},
    {600, "MSUBR.H", 0xA3, 0x0F, DRRR1_X_ds3_ds1_ds2_uu_c, 3, 1, 5, 23, 2, 0},
    {601, "MSUBR.Q", 0x63, 0x06, DRRR1_X_ds3_ds1_u_ds2_u_c, 3, 1, 5, 23, 2, 0},
    {602, "MSUBR.Q", 0x63, 0x07, DRRR1_X_ds3_ds1_l_ds2_l_c, 3, 1, 5, 23, 2, 0},
    {603, "MSUBRS.H", 0x63, 0x3E, DRRR1_X_Es3_ds1_ds2_ul_c, 3, 1, 5, 23, 2, 0},
    {604, "MSUBRS.H", 0xA3, 0x2C, DRRR1_X_ds3_ds1_ds2_ul_c, 3, 1, 5, 23, 2, 0},
    {605, "MSUBRS.H", 0xA3, 0x2D, DRRR1_X_ds3_ds1_ds2_lu_c, 3, 1, 5, 23, 2, 0},
    {606, "MSUBRS.H", 0xA3, 0x2E, DRRR1_X_ds3_ds1_ds2_ll_c, 3, 1, 5, 23, 2, 0},
    {607, "MSUBRS.H", 0xA3, 0x2F, DRRR1_X_ds3_ds1_ds2_uu_c, 3, 1, 5, 23, 2, 0},
    {608, "MSUBRS.Q", 0x63, 0x26, DRRR1_X_ds3_ds1_u_ds2_u_c, 3, 1, 5, 23, 2, 0},
    {609, "MSUBRS.Q", 0x63, 0x27, DRRR1_X_ds3_ds1_l_ds2_l_c, 3, 1, 5, 23, 2, 0},
    {610, "MSUBS", 0x23, 0x8A, DRRR2_X_ds3_ds1_ds2, 0, 1, 5, 23, 0, 0},
    {611, "MSUBS", 0x23, 0xEA, DRRR2_X_Es3_ds1_ds2, 0, 3, 5, 23, 0, 0},
    {612, "MSUBS", 0x33, 0x05, DRCR_X_ds3_ds1_c, 4, 1, 5, 23, 1, 0},
    {613, "MSUBS", 0x33, 0x07, DRCR_X_Es3_ds1_c, 4, 3, 5, 23, 1, 0},
    {614, "MSUBS.H", 0xA3, 0x38, DRRR1_X_Es3_ds1_ds2_ul_c, 3, 3, 5, 23, 2, 0},
    {615, "MSUBS.H", 0xA3, 0x39, DRRR1_X_Es3_ds1_ds2_lu_c, 3, 3, 5, 23, 2, 0},
    {616, "MSUBS.H", 0xA3, 0x3A, DRRR1_X_Es3_ds1_ds2_ll_c, 3, 3, 5, 23, 2, 0},
    {617, "MSUBS.H", 0xA3, 0x3B, DRRR1_X_Es3_ds1_ds2_uu_c, 3, 3, 5, 23, 2, 0},
    {618, "MSUBS.Q", 0x63, 0x20, DRRR1_X_ds3_ds1_ds2_u_c, 3, 1, 5, 23, 2, 0},
    {619, "MSUBS.Q", 0x63, 0x21, DRRR1_X_ds3_ds1_ds2_l_c, 3, 1, 5, 23, 2, 0},
    {620, "MSUBS.Q", 0x63, 0x22, DRRR1_X_ds3_ds1_ds2_c, 3, 1, 5, 23, 2, 0},
    {621, "MSUBS.Q", 0x63, 0x24, DRRR1_X_ds3_ds1_u_ds2_u_c, 3, 1, 5, 23, 2, 0},
    {622, "MSUBS.Q", 0x63, 0x25, DRRR1_X_ds3_ds1_l_ds2_l_c, 3, 1, 5, 23, 2, 0},
    {623, "MSUBS.Q", 0x63, 0x38, DRRR1_X_Es3_ds1_ds2_u_c, 3, 3, 5, 23, 2, 0},
    {624, "MSUBS.Q", 0x63, 0x39, DRRR1_X_Es3_ds1_ds2_l_c, 3, 3, 5, 23, 2, 0},
    {625, "MSUBS.Q", 0x63, 0x3B, DRRR1_X_Es3_ds1_ds2_c, 3, 3, 5, 23, 2, 0},
    {626, "MSUBS.Q", 0x63, 0x3C, DRRR1_X_Es3_ds1_u_ds2_u_c, 3, 3, 5, 23, 2, 0},
    {627, "MSUBS.Q", 0x63, 0x3D, DRRR1_X_Es3_ds1_l_ds2_l_c, 3, 3, 5, 23, 2, 0},
    {628, "MSUBS.U", 0x23, 0x88, DRRR2_X_ds3_ds1_ds2, 0, 1, 5, 23, 0, 0},
    {629, "MSUBS.U", 0x23, 0xE8, DRRR2_X_Es3_ds1_ds2, 0, 3, 5, 23, 0, 0},
    {630, "MSUBS.U", 0x33, 0x04, DRCR_X_ds3_ds1_c, 4, 1, 5, 23, 2, 0},
    {631, "MSUBS.U", 0x33, 0x06, DRCR_X_Es3_ds1_c, 4, 3, 5, 23, 2, 0},
    {632, "MTCR", 0xCD, 0x00, DRLC___c_ds1, 5, 0, 0, 20, 0, 0},
    {634, "MUL", 0x53, 0x01, DRC_X_ds1_c, 2, 1, 5, 23, 1, 0},
    {635, "MUL", 0x53, 0x03, DRC_X_ds1_c, 2, 3, 5, 23, 1, 0},
    {636, "MUL", 0x73, 0x6A, DRR2_X_ds1_ds2, 0, 3, 5, 23, 0, 0},
    {637, "MUL", 0x73, 0x0A, DRR2_X_ds1_ds2, 0, 1, 5, 23, 0, 0},
    {638, "MUL", 0xE2, 0x00, DSRR___ds1_ds2, 0, 1, 1, 23, 0, 0},
    {640, "MUL.F", 0x4B, 0x04, DRR_X_ds1_ds2_n, 0, 1, 5, 35, 0, 0},
    {641, "MUL.H", 0xB3, 0x18, DRR1_X_ds1_ds2_ul_c, 14, 3, 5, 23, 2, 0},
    {642, "MUL.H", 0xB3, 0x19, DRR1_X_ds1_ds2_lu_c, 14, 3, 5, 23, 2, 0},
    {643, "MUL.H", 0xB3, 0x1A, DRR1_X_ds1_ds2_ll_c, 14, 3, 5, 23, 2, 0},
    {644, "MUL.H", 0xB3, 0x1B, DRR1_X_ds1_ds2_uu_c, 14, 3, 5, 23, 2, 0},
    {645, "MUL.Q", 0x93, 0x00, DRR1_X_ds1_ds2_u_c, 14, 1, 5, 23, 2, 0},
    {646, "MUL.Q", 0x93, 0x01, DRR1_X_ds1_ds2_l_c, 14, 1, 5, 23, 2, 0},
    {647, "MUL.Q", 0x93, 0x18, DRR1_X_ds1_ds2_u_c, 14, 3, 5, 23, 2, 0},
    {648, "MUL.Q", 0x93, 0x19, DRR1_X_ds1_ds2_l_c, 14, 3, 5, 23, 2, 0},
    {649, "MUL.Q", 0x93, 0x1B, DRR1_X_ds1_ds2_c, 14, 3, 5, 23, 2, 0},
    {650, "MUL.Q", 0x93, 0x02, DRR1_X_ds1_ds2_c, 14, 1, 5, 23, 2, 0},
    {651, "MUL.Q", 0x93, 0x04, DRR1_X_ds1_u_ds2_u_c, 14, 1, 5, 23, 2, 0},
    {652, "MUL.Q", 0x93, 0x05, DRR1_X_ds1_l_ds2_l_c, 14, 1, 5, 23, 2, 0},
    {653, "MUL.U", 0x53, 0x02, DRC_X_ds1_c, 2, 3, 5, 23, 2, 0},
    {654, "MUL.U", 0x73, 0x68, DRR2_X_ds1_ds2, 0, 3, 5, 23, 0, 0},
    {655, "MULM.H", 0xB3, 0x1C, DRR1_X_ds1_ds2_ul_c, 14, 3, 5, 23, 2, 0},
    {656, "MULM.H", 0xB3, 0x1D, DRR1_X_ds1_ds2_lu_c, 14, 3, 5, 23, 2, 0},
    {657, "MULM.H", 0xB3, 0x1E, DRR1_X_ds1_ds2_ll_c, 14, 3, 5, 23, 2, 0},
    {658, "MULM.H", 0xB3, 0x1F, DRR1_X_ds1_ds2_uu_c, 14, 3, 5, 23, 2, 0},
    {664, "MULR.H", 0xB3, 0x0C, DRR1_X_ds1_ds2_ul_c, 14, 1, 5, 23, 2, 0},
    {665, "MULR.H", 0xB3, 0x0D, DRR1_X_ds1_ds2_lu_c, 14, 1, 5, 23, 2, 0},
    {666, "MULR.H", 0xB3, 0x0E, DRR1_X_ds1_ds2_ll_c, 14, 1, 5, 23, 2, 0},
    {667, "MULR.H", 0xB3, 0x0F, DRR1_X_ds1_ds2_uu_c, 14, 1, 5, 23, 2, 0},
    {668, "MULR.Q", 0x93, 0x06, DRR1_X_ds1_u_ds2_u_c, 14, 1, 5, 23, 2, 0},
    {669, "MULR.Q", 0x93, 0x07, DRR1_X_ds1_l_ds2_l_c, 14, 1, 5, 23, 2, 0},
    {670, "MULS", 0x53, 0x05, DRC_X_ds1_c, 2, 1, 5, 23, 1, 0},
    {671, "MULS", 0x73, 0x8A, DRR2_X_ds1_ds2, 0, 1, 5, 23, 0, 0},
    {672, "MULS.U", 0x53, 0x04, DRC_X_ds1_c, 2, 1, 5, 23, 2, 0},
    {673, "MULS.U", 0x73, 0x88, DRR2_X_ds1_ds2, 0, 1, 5, 23, 0, 0},
    {674, "NAND", 0x8F, 0x09, DRC_X_ds1_c, 2, 1, 5, 0, 2, 0},
    {675, "NAND", 0x0F, 0x09, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {676, "NAND.T", 0x07, 0x00, DBIT_X_ds1_bit_ds2_bit, 6, 1, 5, 0, 2, 0},
    {677, "NE", 0x8B, 0x11, DRC_X_ds1_c, 2, 1, 5, 0, 1, 0},
    {678, "NE", 0x0B, 0x11, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {679, "NE.A", 0x01, 0x41, DRR_X_as1_as2, 0, 1, 5, 22, 0, 0},
    {682, "NEZ.A", 0x01, 0x49, DRR_X_as1, 0, 1, 5, 22, 0, 0},
    {683, "NOP", 0x00, 0x00, DSR__, 0, 0, 0, 18, 0, 0},
    {684, "NOP", 0x0D, 0x00, DSYS__, 0, 0, 0, 18, 0, 0},
    {685, "NOR", 0x8F, 0x0B, DRC_X_ds1_c, 2, 1, 5, 0, 2, 0},
    {686, "NOR", 0x0F, 0x0B, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {687, "NOR.T", 0x87, 0x02, DBIT_X_ds1_bit_ds2_bit, 6, 1, 5, 0, 2, 0},
    {688, "NOT", 0x46, 0x00, DSR___ds1, 0, 1, 1, 0, 0, 0},
    {689, "OR", 0x8F, 0x0A, DRC_X_ds1_c, 2, 1, 5, 0, 2, 0},
    {690, "OR", 0x96, 0x00, DSC___d15_c, 8, 1, 7, 0, 2, 0},
    {691, "OR", 0xA6, 0x00, DSRR___ds1_ds2, 0, 1, 1, 0, 0, 0},
    {692, "OR", 0x0F, 0x0A, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {693, "OR.AND.T", 0xC7, 0x00, DBIT___dd_ds1_bit_ds2_bit, 6, 1, 5, 0, 2, 0},
    {694, "OR.ANDN.T", 0xC7, 0x03, DBIT___dd_ds1_bit_ds2_bit, 6, 1, 5, 0, 2, 0},
    {695, "OR.EQ", 0x8B, 0x27, DRC___dd_ds1_c, 2, 1, 5, 0, 1, 0},
    {696, "OR.EQ", 0x0B, 0x27, DRR___dd_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {697, "OR.GE", 0x8B, 0x2B, DRC___dd_ds1_c, 2, 1, 5, 0, 1, 0},
    {698, "OR.GE", 0x0B, 0x2B, DRR___dd_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {699, "OR.GE.U", 0x8B, 0x2C, DRC___dd_ds1_c, 2, 1, 5, 0, 2, 0},
    {700, "OR.GE.U", 0x0B, 0x2C, DRR___dd_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {701, "OR.LT", 0x8B, 0x29, DRC___dd_ds1_c, 2, 1, 5, 0, 1, 0},
    {702, "OR.LT", 0x0B, 0x29, DRR___dd_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {703, "OR.LT.U", 0x8B, 0x2A, DRC___dd_ds1_c, 2, 1, 5, 0, 2, 0},
    {704, "OR.LT.U", 0x0B, 0x2A, DRR___dd_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {705, "OR.NE", 0x8B, 0x28, DRC___dd_ds1_c, 2, 1, 5, 0, 1, 0},
    {706, "OR.NE", 0x0B, 0x28, DRR___dd_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {707, "OR.NOR.T", 0xC7, 0x02, DBIT___dd_ds1_bit_ds2_bit, 6, 1, 5, 0, 2, 0},
    {708, "OR.OR.T", 0xC7, 0x01, DBIT___dd_ds1_bit_ds2_bit, 6, 1, 5, 0, 2, 0},
    {709, "OR.T", 0x87, 0x01, DBIT_X_ds1_bit_ds2_bit, 6, 1, 5, 0, 2, 0},
    {710, "ORN", 0x8F, 0x0F, DRC_X_ds1_c, 2, 1, 5, 0, 2, 0},
    {711, "ORN", 0x0F, 0x0F, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {712, "ORN.T", 0x07, 0x01, DBIT_X_ds1_bit_ds2_bit, 6, 1, 5, 0, 2, 0},
    {713, "PACK", 0x6B, 0x00, DRRR_X_Es3_ds1_n, 0, 1, 5, 0, 0, 0},
    {714, "PARITY", 0x4B, 0x02, DRR_X_ds1_n, 0, 1, 5, 0, 0, 0},
    {717, "Q31TOF", 0x4B, 0x15, DRR_X_ds1_ds2_n, 0, 1, 5, 35, 0, 0},
    {719, "QSEED.F", 0x4B, 0x19, DRR_X_ds1_n, 0, 1, 5, 35, 0, 0},
    {723, "RET", 0x00, 0x09, DSR__, 0, 0, 12, 12, 0, 0},
    {724, "RET", 0x0D, 0x06, DSYS__, 0, 0, 12, 12, 0, 0},
    {725, "RFE", 0x00, 0x08, DSR__, 0, 0, 12, 13, 0, 0},
    {726, "RFE", 0x0D, 0x07, DSYS__, 0, 0, 12, 13, 0, 0},
    {728, "RFM", 0x0D, 0x05, DSYS__, 0, 0, 12, 14, 0, 0},
    {729, "RSLCX", 0x0D, 0x09, DSYS__, 0, 0, 0, 3, 0, 19},
    {730, "RSTV", 0x2F, 0x00, DSYS__, 0, 0, 0, 18, 0, 0},
    {731, "RSUB", 0x32, 0x05, DSR___ds1, 0, 1, 1, 0, 0, 0},
    {732, "RSUB", 0x8B, 0x08, DRC_X_ds1_c, 2, 1, 5, 0, 1, 0},
    {733, "RSUBS", 0x8B, 0x0A, DRC_X_ds1_c, 2, 1, 5, 0, 1, 0},
    {734, "RSUBS.U", 0x8B, 0x0B, DRC_X_ds1_c, 2, 1, 5, 0, 1, 0},
    {735, "SAT.B", 0x32, 0x00, DSR___ds1, 0, 1, 1, 0, 0, 0},
    {736, "SAT.B", 0x0B, 0x5E, DRR_X_ds1, 0, 1, 5, 0, 0, 0},
    {737, "SAT.BU", 0x32, 0x01, DSR___ds1, 0, 1, 1, 0, 0, 0},
    {738, "SAT.BU", 0x0B, 0x5F, DRR_X_ds1, 0, 1, 5, 0, 0, 0},
    {739, "SAT.H", 0x32, 0x02, DSR___ds1, 0, 1, 1, 0, 0, 0},
    {740, "SAT.H", 0x0B, 0x7E, DRR_X_ds1, 0, 1, 5, 0, 0, 0},
    {741, "SAT.HU", 0x32, 0x03, DSR___ds1, 0, 1, 1, 0, 0, 0},
    {742, "SAT.HU", 0x0B, 0x7F, DRR_X_ds1, 0, 1, 5, 0, 0, 0},
    {743, "SEL", 0x2B, 0x04, DRRR_X_ds3_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {744, "SEL", 0xAB, 0x04, DRCR_X_ds3_ds1_c, 4, 1, 5, 0, 1, 0},
    {745, "SELN", 0x2B, 0x05, DRRR_X_ds3_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {746, "SELN", 0xAB, 0x05, DRCR_X_ds3_ds1_c, 4, 1, 5, 0, 1, 0},
    {747, "SH", 0x06, 0x00, DSRC___ds1_c, 1, 1, 1, 0, 1, 0},
    {748, "SH", 0x8F, 0x00, DRC_X_ds1_c, 2, 1, 5, 0, 1, 0},
    {749, "SH", 0x0F, 0x00, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {750, "SH.AND.T", 0x27, 0x00, DBIT___dd_ds1_bit_ds2_bit, 6, 1, 5, 0, 2, 0},
    {751, "SH.ANDN.T", 0x27, 0x03, DBIT___dd_ds1_bit_ds2_bit, 6, 1, 5, 0, 2, 0},
    {752, "SH.EQ", 0x8B, 0x37, DRC___dd_ds1_c, 2, 1, 5, 0, 1, 0},
    {753, "SH.EQ", 0x0B, 0x37, DRR___dd_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {754, "SH.GE", 0x8B, 0x3B, DRC___dd_ds1_c, 2, 1, 5, 0, 1, 0},
    {755, "SH.GE", 0x0B, 0x3B, DRR___dd_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {756, "SH.GE.U", 0x8B, 0x3C, DRC___dd_ds1_c, 2, 1, 5, 0, 2, 0},
    {757, "SH.GE.U", 0x0B, 0x3C, DRR___dd_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {758, "SH.H", 0x8F, 0x40, DRC_X_ds1_c, 2, 1, 5, 0, 1, 0},
    {759, "SH.H", 0x0F, 0x40, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {760, "SH.LT", 0x8B, 0x39, DRC___dd_ds1_c, 2, 1, 5, 0, 1, 0},
    {761, "SH.LT", 0x0B, 0x39, DRR___dd_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {762, "SH.LT.U", 0x8B, 0x3A, DRC___dd_ds1_c, 2, 1, 5, 0, 2, 0},
    {763, "SH.LT.U", 0x0B, 0x3A, DRR___dd_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {764, "SH.NAND.T", 0xA7, 0x00, DBIT___dd_ds1_bit_ds2_bit, 6, 1, 5, 0, 2, 0},
    {765, "SH.NE", 0x8B, 0x38, DRC___dd_ds1_c, 2, 1, 5, 0, 1, 0},
    {766, "SH.NE", 0x0B, 0x38, DRR___dd_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {767, "SH.NOR.T", 0x27, 0x02, DBIT___dd_ds1_bit_ds2_bit, 6, 1, 5, 0, 2, 0},
    {768, "SH.OR.T", 0x27, 0x01, DBIT___dd_ds1_bit_ds2_bit, 6, 1, 5, 0, 2, 0},
    {769, "SH.ORN.T", 0xA7, 0x01, DBIT___dd_ds1_bit_ds2_bit, 6, 1, 5, 0, 2, 0},
    {770, "SH.XNOR.T", 0xA7, 0x02, DBIT___dd_ds1_bit_ds2_bit, 6, 1, 5, 0, 2, 0},
    {771, "SH.XOR.T", 0xA7, 0x03, DBIT___dd_ds1_bit_ds2_bit, 6, 1, 5, 0, 2, 0},
    {772, "SHA", 0x86, 0x00, DSRC___ds1_c, 1, 1, 1, 0, 1, 0},
    {773, "SHA", 0x8F, 0x01, DRC_X_ds1_c, 2, 1, 5, 0, 1, 0},
    {774, "SHA", 0x0F, 0x01, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {775, "SHA.H", 0x8F, 0x41, DRC_X_ds1_c, 2, 1, 5, 0, 1, 0},
    {776, "SHA.H", 0x0F, 0x41, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {777, "SHAS", 0x8F, 0x02, DRC_X_ds1_c, 2, 1, 5, 0, 1, 0},
    {778, "SHAS", 0x0F, 0x02, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {780, "ST.A", 0x89, 0x16, DBO___pre_c_as1, 3, 1, 4, 4, 0, 4},
    {781, "ST.A", 0x89, 0x26, DBO___base_offset_c_as1, 3, 0, 0, 4, 0, 4},
    {782, "ST.A", 0x89, 0x06, DBO___post_c_as1, 3, 1, 4, 4, 0, 4},
    {783, "ST.A", 0xA5, 0x02, DABS___c_as1, 1, 0, 0, 4, 0, 4},
    {784, "ST.A", 0xA9, 0x16, DBO___circ_c_as1, 3, 3, 4, 4, 0, 4},
    {785, "ST.A", 0xA9, 0x06, DBO___brev_as1, 3, 3, 4, 4, 0, 4},
    {787, "ST.A", 0xE4, 0x00, DSSR___impl_post_as1, 0, 1, 4, 4, 0, 4},
    {788, "ST.A", 0xE8, 0x00, DSSRO___base_offset15_c_as1, 5, 0, 0, 4, 0, 4},
    {789, "ST.A", 0xEC, 0x00, DSRO___base_offset_c_a15, 10, 0, 0, 4, 0, 4},
    {790, "ST.A", 0xF4, 0x00, DSSR___base_offset_as1, 0, 0, 0, 4, 0, 4},
    {791, "ST.A", 0xF8, 0x00, DSC___base_offset10_c_a15, 8, 0, 0, 4, 0, 4},
    {792, "ST.B", 0x24, 0x00, DSSR___impl_post_ds1, 0, 1, 4, 4, 0, 1},
    {793, "ST.B", 0x25, 0x00, DABS___c_ds1, 1, 0, 0, 4, 0, 1},
    {794, "ST.B", 0x28, 0x00, DSSRO___base_offset15_c_ds1, 5, 0, 0, 4, 0, 1},
    {795, "ST.B", 0x2C, 0x00, DSRO___base_offset_c_d15, 10, 0, 0, 4, 0, 1},
    {796, "ST.B", 0x34, 0x00, DSSR___base_offset_ds1, 0, 0, 0, 4, 0, 1},
    {797, "ST.B", 0x89, 0x00, DBO___post_c_ds1, 3, 1, 4, 4, 0, 1},
    {798, "ST.B", 0x89, 0x10, DBO___pre_c_ds1, 3, 1, 4, 4, 0, 1},
    {799, "ST.B", 0x89, 0x20, DBO___base_offset_c_ds1, 3, 0, 0, 4, 0, 1},
    {800, "ST.B", 0xA9, 0x00, DBO___brev_ds1, 3, 3, 4, 4, 0, 1},
    {801, "ST.B", 0xA9, 0x10, DBO___circ_c_ds1, 3, 3, 4, 4, 0, 1},
    {803, "ST.D", 0x89, 0x15, DBO___pre_c_Es1, 3, 1, 4, 4, 0, 8},
    {804, "ST.D", 0x89, 0x25, DBO___base_offset_c_Es1, 3, 0, 0, 4, 0, 8},
    {805, "ST.D", 0x89, 0x05, DBO___post_c_Es1, 3, 1, 4, 4, 0, 8},
    {806, "ST.D", 0xA5, 0x01, DABS___c_Es1, 1, 0, 0, 4, 0, 8},
    {807, "ST.D", 0xA9, 0x15, DBO___circ_c_Es1, 3, 3, 4, 4, 0, 8},
    {808, "ST.D", 0xA9, 0x05, DBO___brev_Es1, 3, 3, 4, 4, 0, 8},
    {809, "ST.DA", 0x89, 0x17, DBO___pre_c_Ps1, 3, 1, 4, 4, 0, 8},
    {810, "ST.DA", 0x89, 0x27, DBO___base_offset_c_Ps1, 3, 0, 0, 4, 0, 8},
    {811, "ST.DA", 0x89, 0x07, DBO___post_c_Ps1, 3, 1, 4, 4, 0, 8},
    {812, "ST.DA", 0xA5, 0x03, DABS___c_Ps1, 1, 0, 0, 4, 0, 8},
    {813, "ST.DA", 0xA9, 0x17, DBO___circ_c_Ps1, 3, 3, 4, 4, 0, 8},
    {814, "ST.DA", 0xA9, 0x07, DBO___brev_Ps1, 3, 3, 4, 4, 0, 8},
    {818, "ST.H", 0x25, 0x02, DABS___c_ds1, 1, 0, 0, 4, 0, 2},
    {819, "ST.H", 0x89, 0x12, DBO___pre_c_ds1, 3, 1, 4, 4, 0, 2},
    {820, "ST.H", 0x89, 0x02, DBO___post_c_ds1, 3, 1, 4, 4, 0, 2},
    {821, "ST.H", 0x89, 0x22, DBO___base_offset_c_ds1, 3, 0, 0, 4, 0, 2},
    {822, "ST.H", 0xA4, 0x00, DSSR___impl_post_ds1, 0, 1, 4, 4, 0, 2},
    {823, "ST.H", 0xA8, 0x00, DSSRO___base_offset15_c_ds1, 5, 0, 0, 4, 0, 2},
    {824, "ST.H", 0xA9, 0x12, DBO___circ_c_ds1, 3, 3, 4, 4, 0, 2},
    {825, "ST.H", 0xA9, 0x02, DBO___brev_ds1, 3, 3, 4, 4, 0, 2},
    {826, "ST.H", 0xAC, 0x00, DSRO___base_offset_c_d15, 10, 0, 0, 4, 0, 2},
    {827, "ST.H", 0xB4, 0x00, DSSR___base_offset_ds1, 0, 0, 0, 4, 0, 2},
    {829, "ST.Q", 0x65, 0x00, DABS___c_ds1, 1, 0, 0, 4, 3, 2},
    {830, "ST.Q", 0x89, 0x18, DBO___pre_c_ds1, 3, 1, 4, 4, 3, 2},
    {831, "ST.Q", 0x89, 0x28, DBO___base_offset_c_ds1, 3, 0, 0, 4, 3, 2},
    {832, "ST.Q", 0x89, 0x08, DBO___post_c_ds1, 3, 1, 4, 4, 3, 2},
    {833, "ST.Q", 0xA9, 0x18, DBO___circ_c_ds1, 3, 3, 4, 4, 3, 2},
    {834, "ST.Q", 0xA9, 0x08, DBO___brev_ds1, 3, 3, 4, 4, 3, 2},
    {835, "ST.T", 0xD5, 0x00, DABSB___c_c_c, 6, 0, 0, 6, 0, 22},
    {836, "ST.W", 0x59, 0x00, DBOL___base_offset_c_ds1, 2, 0, 0, 4, 0, 4},
    {837, "ST.W", 0x64, 0x00, DSSR___impl_post_ds1, 0, 1, 4, 4, 0, 4},
    {838, "ST.W", 0x68, 0x00, DSSRO___base_offset15_c_ds1, 5, 0, 0, 4, 0, 4},
    {839, "ST.W", 0x6C, 0x00, DSRO___base_offset_c_d15, 10, 0, 0, 4, 0, 4},
    {840, "ST.W", 0x74, 0x00, DSSR___base_offset_ds1, 0, 0, 0, 4, 0, 4},
    {841, "ST.W", 0x78, 0x00, DSC___base_offset10_c_d15, 8, 0, 0, 4, 0, 4},
    {842, "ST.W", 0x89, 0x14, DBO___pre_c_ds1, 3, 1, 4, 4, 0, 4},
    {843, "ST.W", 0x89, 0x24, DBO___base_offset_c_ds1, 3, 0, 0, 4, 0, 4},
    {844, "ST.W", 0x89, 0x04, DBO___post_c_ds1, 3, 1, 4, 4, 0, 4},
    {845, "ST.W", 0xA5, 0x00, DABS___c_ds1, 1, 0, 0, 4, 0, 4},
    {846, "ST.W", 0xA9, 0x14, DBO___circ_c_ds1, 3, 3, 4, 4, 0, 4},
    {847, "ST.W", 0xA9, 0x04, DBO___brev_ds1, 3, 3, 4, 4, 0, 4},
    {848, "STLCX", 0x15, 0x00, DABS___c, 1, 0, 0, 5, 0, 20},
    {849, "STLCX", 0x49, 0x26, DBO___base_offset_c, 3, 0, 0, 5, 1, 20},
    {850, "STUCX", 0x15, 0x01, DABS___c, 1, 0, 0, 5, 0, 21},
    {851, "STUCX", 0x49, 0x27, DBO___base_offset_c, 3, 0, 0, 5, 1, 21},
    {852, "SUB", 0x52, 0x00, DSRR_X_d15_ds2, 0, 1, 1, 0, 0, 0},
    {853, "SUB", 0x5A, 0x00, DSRR_Xd15_ds1_ds2, 0, 1, 7, 0, 0, 0},
    {854, "SUB", 0xA2, 0x00, DSRR___ds1_ds2, 0, 1, 1, 0, 0, 0},
    {855, "SUB", 0x0B, 0x08, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {856, "SUB.A", 0x01, 0x02, DRR_X_as1_as2, 0, 1, 6, 1, 0, 0},
    {857, "SUB.A", 0x20, 0x00, DSC___asp_c, 8, 1, 14, 1, 2, 0},
    {858, "SUB.B", 0x0B, 0x48, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {860, "SUB.F", 0x6B, 0x03, DRRR_X_ds3_ds1_n, 3, 1, 5, 35, 0, 0},
    {861, "SUB.H", 0x0B, 0x68, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {862, "SUBC", 0x0B, 0x0D, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {863, "SUBS", 0x62, 0x00, DSRR___ds1_ds2, 0, 1, 1, 0, 0, 0},
    {864, "SUBS", 0x0B, 0x0A, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {865, "SUBS.H", 0x0B, 0x6A, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {866, "SUBS.HU", 0x0B, 0x6B, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {867, "SUBS.U", 0x0B, 0x0B, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {868, "SUBX", 0x0B, 0x0C, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {869, "SVLCX", 0x0D, 0x08, DSYS__, 0, 0, 0, 5, 0, 18},
    {870, "SWAP.W", 0x49, 0x00, DBO___post_c_ds1, 3, 1, 1, 7, 0, 4},
    {871, "SWAP.W", 0x49, 0x10, DBO___pre_c_ds1, 3, 1, 1, 7, 0, 4},
    {872, "SWAP.W", 0x49, 0x20, DBO___base_offset_c_ds1, 3, 1, 1, 7, 0, 4},
    {873, "SWAP.W", 0x69, 0x00, DBO___brev_ds1, 3, 1, 1, 7, 0, 4},
    {874, "SWAP.W", 0x69, 0x10, DBO___circ_c_ds1, 3, 1, 1, 7, 0, 4},
    {875, "SWAP.W", 0xE5, 0x00, DABS___c_ds1, 1, 1, 1, 7, 0, 4},
    {881, "SYSCALL", 0xAD, 0x04, DRC___c, 2, 0, 0, 18, 2, 0},
    {882, "TLBDEMAP", 0x75, 0x00, DRR___ds1, 0, 0, 0, 20, 0, 0},
    {883, "TLBFLUSH.A", 0x75, 0x04, DRR__, 0, 0, 0, 20, 0, 0},
    {884, "TLBFLUSH.B", 0x75, 0x05, DRR__, 0, 0, 0, 20, 0, 0},
    {885, "TLBMAP", 0x75, 0x40, DRR___Es1, 0, 0, 0, 20, 0, 0},
    {886, "TLBPROBE.A", 0x75, 0x08, DRR___ds1, 0, 0, 0, 20, 0, 0},
    {887, "TLBPROBE.I", 0x75, 0x09, DRR___ds1, 0, 0, 0, 20, 0, 0},
    {888, "TRAPSV", 0x0D, 0x15, DSYS__, 0, 0, 0, 18, 0, 0},
    {889, "TRAPV", 0x0D, 0x14, DSYS__, 0, 0, 0, 18, 0, 0},
    {891, "UNPACK", 0x4B, 0x08, DRR_X_ds1_n, 0, 3, 5, 0, 0, 0},
    {894, "UTOF", 0x4B, 0x16, DRR_X_ds1_n, 0, 1, 5, 35, 0, 0},
    {896, "XNOR", 0x8F, 0x0D, DRC_X_ds1_c, 2, 1, 5, 0, 2, 0},
    {897, "XNOR", 0x0F, 0x0D, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {898, "XNOR.T", 0x07, 0x02, DBIT_X_ds1_bit_ds2_bit, 6, 1, 5, 0, 2, 0},
    {899, "XOR", 0x8F, 0x0C, DRC_X_ds1_c, 2, 1, 5, 0, 2, 0},
    {900, "XOR", 0xC6, 0x00, DSRR___ds1_ds2, 0, 1, 1, 0, 0, 0},
    {901, "XOR", 0x0F, 0x0C, DRR_X_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {902, "XOR.EQ", 0x8B, 0x2F, DRC___dd_ds1_c, 2, 1, 5, 0, 1, 0},
    {903, "XOR.EQ", 0x0B, 0x2F, DRR___dd_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {904, "XOR.GE", 0x8B, 0x33, DRC___dd_ds1_c, 2, 1, 5, 0, 1, 0},
    {905, "XOR.GE", 0x0B, 0x33, DRR___dd_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {906, "XOR.GE.U", 0x8B, 0x34, DRC___dd_ds1_c, 2, 1, 5, 0, 2, 0},
    {907, "XOR.GE.U", 0x0B, 0x34, DRR___dd_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {908, "XOR.LT", 0x8B, 0x31, DRC___dd_ds1_c, 2, 1, 5, 0, 1, 0},
    {909, "XOR.LT", 0x0B, 0x31, DRR___dd_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {910, "XOR.LT.U", 0x8B, 0x32, DRC___dd_ds1_c, 2, 1, 5, 0, 2, 0},
    {911, "XOR.LT.U", 0x0B, 0x32, DRR___dd_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {912, "XOR.NE", 0x8B, 0x30, DRC___dd_ds1_c, 2, 1, 5, 0, 1, 0},
    {913, "XOR.NE", 0x0B, 0x30, DRR___dd_ds1_ds2, 0, 1, 5, 0, 0, 0},
    {914, "XOR.T", 0x07, 0x03, DBIT_X_ds1_bit_ds2_bit, 6, 1, 5, 0, 2, 0},
};
// Primary rows, at most one per op1 value, in ascending op1 order. A row with secondary 0 names
// its virtual opcode directly and leaves shift and mask at -1. A row with secondary 1 leaves the
// opcode at -1 and says where op2 sits, so the opcode comes from the secondary table. Example: op1
// 0x0B has shift 20 and mask 0xFF, so op2 is (word >> 20) & 0xFF. Op2 0x1C gives key 0x001C, which
// k_shared_sec maps to 1, the ABS row. Mask 0x1 at shift 31, used by 0x1F and other branch op1
// values, makes the top bit alone pick between two rows.
const instr_prim_row k_shared_prim[] = {
    // op1, secondary, op2 shift, op2 mask, virtual opcode
    {0x00, 1, 12, 0xF, -1},
    {0x01, 1, 20, 0xFF, -1},
    {0x02, 0, -1, -1, 523},  // MOV
    {0x03, 1, 16, 0xFF, -1},
    {0x04, 0, -1, -1, 321},  // LD.BU
    {0x05, 1, 26, 0x3, -1},
    {0x06, 0, -1, -1, 747},  // SH
    {0x07, 1, 21, 0x3, -1},
    {0x08, 0, -1, -1, 323},  // LD.BU
    {0x09, 1, 22, 0x3F, -1},
    {0x0B, 1, 20, 0xFF, -1},
    {0x0C, 0, -1, -1, 327},  // LD.BU
    {0x0D, 1, 22, 0x3F, -1},
    {0x0E, 0, -1, -1, 273},  // JLTZ
    {0x0F, 1, 20, 0xFF, -1},
    {0x10, 0, -1, -1, 43},  // ADDSC.A
    {0x11, 0, -1, -1, 34},  // ADDIH.A
    {0x12, 0, -1, -1, 15},  // ADD
    {0x13, 1, 21, 0x7, -1},
    {0x14, 0, -1, -1, 317},  // LD.BU
    {0x15, 1, 26, 0x3, -1},
    {0x16, 0, -1, -1, 47},  // AND
    {0x17, 1, 21, 0x7, -1},
    {0x19, 0, -1, -1, 367},  // LD.W
    {0x1A, 0, -1, -1, 16},  // ADD
    {0x1B, 0, -1, -1, 32},  // ADDI
    {0x1D, 0, -1, -1, 247},  // J
    {0x1E, 0, -1, -1, 250},  // JEQ
    {0x1F, 1, 31, 0x1, -1},
    {0x20, 0, -1, -1, 857},  // SUB.A
    {0x22, 0, -1, -1, 35},  // ADDS
    {0x23, 1, 16, 0xFF, -1},
    {0x24, 0, -1, -1, 792},  // ST.B
    {0x25, 1, 26, 0x3, -1},
    {0x26, 0, -1, -1, 48},  // AND
    {0x27, 1, 21, 0x3, -1},
    {0x28, 0, -1, -1, 794},  // ST.B
    {0x29, 1, 22, 0x3F, -1},
    {0x2A, 0, -1, -1, 134},  // CMOV
    {0x2B, 1, 20, 0xF, -1},
    {0x2C, 0, -1, -1, 795},  // ST.B
    {0x2D, 1, 20, 0xFF, -1},
    {0x2E, 0, -1, -1, 296},  // JZ.T
    {0x2F, 1, 22, 0x3F, -1},
    {0x30, 0, -1, -1, 24},  // ADD.A
    {0x32, 1, 12, 0xF, -1},
    {0x33, 1, 21, 0x7, -1},
    {0x34, 0, -1, -1, 796},  // ST.B
    {0x37, 1, 21, 0x3, -1},
    {0x3A, 0, -1, -1, 188},  // EQ
    {0x3B, 0, -1, -1, 524},  // MOV
    {0x3C, 0, -1, -1, 248},  // J
    {0x3E, 0, -1, -1, 251},  // JEQ
    {0x3F, 1, 31, 0x1, -1},
    {0x40, 0, -1, -1, 536},  // MOV.AA
    {0x42, 0, -1, -1, 17},  // ADD
    {0x43, 1, 18, 0x3F, -1},
    {0x44, 0, -1, -1, 370},  // LD.W
    {0x45, 1, 26, 0x3, -1},
    {0x46, 1, 12, 0xF, -1},
    {0x47, 1, 21, 0x3, -1},
    {0x48, 0, -1, -1, 371},  // LD.W
    {0x49, 1, 22, 0x3F, -1},
    {0x4B, 1, 20, 0xFF, -1},
    {0x4C, 0, -1, -1, 372},  // LD.W
    {0x4D, 0, -1, -1, 511},  // MFCR
    {0x4E, 0, -1, -1, 262},  // JGTZ
    {0x50, 0, -1, -1, 43},  // ADDSC.A
    {0x52, 0, -1, -1, 852},  // SUB
    {0x53, 1, 21, 0x7F, -1},
    {0x54, 0, -1, -1, 373},  // LD.W
    {0x57, 1, 21, 0x7, -1},
    {0x58, 0, -1, -1, 374},  // LD.W
    {0x59, 0, -1, -1, 836},  // ST.W
    {0x5A, 0, -1, -1, 853},  // SUB
    {0x5C, 0, -1, -1, 123},  // CALL
    {0x5D, 0, -1, -1, 265},  // JL
    {0x5E, 0, -1, -1, 274},  // JNE
    {0x5F, 1, 31, 0x1, -1},
    {0x60, 0, -1, -1, 533},  // MOV.A
    {0x62, 0, -1, -1, 863},  // SUBS
    {0x63, 1, 18, 0x3F, -1},
    {0x64, 0, -1, -1, 837},  // ST.W
    {0x65, 1, 26, 0x3, -1},
    {0x67, 1, 21, 0x3, -1},
    {0x68, 0, -1, -1, 838},  // ST.W
    {0x69, 1, 22, 0x3F, -1},
    {0x6A, 0, -1, -1, 136},  // CMOVN
    {0x6B, 1, 20, 0xF, -1},
    {0x6C, 0, -1, -1, 839},  // ST.W
    {0x6D, 0, -1, -1, 124},  // CALL
    {0x6E, 0, -1, -1, 292},  // JZ
    {0x6F, 1, 31, 0x1, -1},
    {0x73, 1, 16, 0xFFF, -1},
    {0x74, 0, -1, -1, 840},  // ST.W
    {0x75, 1, 20, 0xFF, -1},
    {0x76, 0, -1, -1, 293},  // JZ
    {0x77, 1, 21, 0x3, -1},
    {0x78, 0, -1, -1, 841},  // ST.W
    {0x7A, 0, -1, -1, 397},  // LT
    {0x7B, 0, -1, -1, 540},  // MOVH
    {0x7C, 0, -1, -1, 287},  // JNZ.A
    {0x7D, 1, 31, 0x1, -1},
    {0x7E, 0, -1, -1, 276},  // JNE
    {0x7F, 1, 31, 0x1, -1},
    {0x80, 0, -1, -1, 538},  // MOV.D
    {0x82, 0, -1, -1, 525},  // MOV
    {0x83, 1, 18, 0x3F, -1},
    {0x84, 0, -1, -1, 346},  // LD.H
    {0x85, 1, 26, 0x3, -1},
    {0x86, 0, -1, -1, 772},  // SHA
    {0x87, 1, 21, 0x3, -1},
    {0x88, 0, -1, -1, 347},  // LD.H
    {0x89, 1, 22, 0x3F, -1},
    {0x8A, 0, -1, -1, 118},  // CADD
    {0x8B, 1, 21, 0x7F, -1},
    {0x8C, 0, -1, -1, 348},  // LD.H
    {0x8E, 0, -1, -1, 267},  // JLEZ
    {0x8F, 1, 21, 0x7F, -1},
    {0x90, 0, -1, -1, 43},  // ADDSC.A
    {0x91, 0, -1, -1, 541},  // MOVH.A
    {0x92, 0, -1, -1, 19},  // ADD
    {0x93, 1, 18, 0x3FF, -1},
    {0x94, 0, -1, -1, 352},  // LD.H
    {0x96, 0, -1, -1, 690},  // OR
    {0x97, 1, 21, 0x7, -1},
    {0x99, 0, -1, -1, 304},  // LD.A
    {0x9A, 0, -1, -1, 20},  // ADD
    {0x9B, 0, -1, -1, 33},  // ADDIH
    {0x9D, 0, -1, -1, 249},  // JA
    {0x9F, 1, 31, 0x1, -1},
    {0xA0, 0, -1, -1, 534},  // MOV.A
    {0xA2, 0, -1, -1, 854},  // SUB
    {0xA3, 1, 18, 0x3F, -1},
    {0xA4, 0, -1, -1, 822},  // ST.H
    {0xA5, 1, 26, 0x3, -1},
    {0xA6, 0, -1, -1, 691},  // OR
    {0xA7, 1, 21, 0x3, -1},
    {0xA8, 0, -1, -1, 823},  // ST.H
    {0xA9, 1, 22, 0x3F, -1},
    {0xAA, 0, -1, -1, 135},  // CMOV
    {0xAB, 1, 21, 0x7, -1},
    {0xAC, 0, -1, -1, 826},  // ST.H
    {0xAD, 1, 21, 0x7F, -1},
    {0xAE, 0, -1, -1, 290},  // JNZ.T
    {0xB0, 0, -1, -1, 25},  // ADD.A
    {0xB3, 1, 18, 0x3FF, -1},
    {0xB4, 0, -1, -1, 827},  // ST.H
    {0xB7, 1, 21, 0x3, -1},
    {0xBA, 0, -1, -1, 191},  // EQ
    {0xBB, 0, -1, -1, 539},  // MOV.U
    {0xBC, 0, -1, -1, 294},  // JZ.A
    {0xBD, 1, 31, 0x1, -1},
    {0xBF, 1, 31, 0x1, -1},
    {0xC2, 0, -1, -1, 22},  // ADD
    {0xC3, 1, 18, 0x3F, -1},
    {0xC4, 0, -1, -1, 305},  // LD.A
    {0xC5, 1, 26, 0x3, -1},
    {0xC6, 0, -1, -1, 900},  // XOR
    {0xC7, 1, 21, 0x3, -1},
    {0xC8, 0, -1, -1, 306},  // LD.A
    {0xCA, 0, -1, -1, 122},  // CADDN
    {0xCC, 0, -1, -1, 307},  // LD.A
    {0xCD, 0, -1, -1, 632},  // MTCR
    {0xCE, 0, -1, -1, 261},  // JGEZ
    {0xD0, 0, -1, -1, 43},  // ADDSC.A
    {0xD4, 0, -1, -1, 308},  // LD.A
    {0xD5, 1, 26, 0x3, -1},
    {0xD7, 1, 21, 0x7, -1},
    {0xD8, 0, -1, -1, 309},  // LD.A
    {0xD9, 0, -1, -1, 391},  // LEA
    {0xDA, 0, -1, -1, 530},  // MOV
    {0xDC, 1, 12, 0xF, -1},
    {0xDD, 0, -1, -1, 266},  // JLA
    {0xDF, 1, 31, 0x1, -1},
    {0xE0, 0, -1, -1, 72},  // BISR
    {0xE2, 0, -1, -1, 638},  // MUL
    {0xE3, 1, 18, 0x3F, -1},
    {0xE4, 0, -1, -1, 787},  // ST.A
    {0xE5, 1, 26, 0x3, -1},
    {0xE8, 0, -1, -1, 788},  // ST.A
    {0xEA, 0, -1, -1, 137},  // CMOVN
    {0xEC, 0, -1, -1, 789},  // ST.A
    {0xED, 0, -1, -1, 125},  // CALLA
    {0xEE, 0, -1, -1, 285},  // JNZ
    {0xEF, 1, 31, 0x1, -1},
    {0xF4, 0, -1, -1, 790},  // ST.A
    {0xF6, 0, -1, -1, 286},  // JNZ
    {0xF8, 0, -1, -1, 791},  // ST.A
    {0xFA, 0, -1, -1, 400},  // LT
    {0xFC, 0, -1, -1, 393},  // LOOP
    {0xFD, 1, 31, 0x1, -1},
    {0xFF, 1, 31, 0x1, -1},
};
// Secondary rows map an (op1, key) pair to a virtual opcode, listed by op1 and then by key. Direct
// primary rows reappear here under key 0x0000, for example 0x02 → 523 and 0x50 → 43. Op1 values
// 0x10, 0x50, 0x90 and 0xD0 all reach the same ADDSC.A row 43. One decode row can be reached from
// two op1 values: 0x6F and 0xEF both map keys 0 and 1 to JZ.T 297 and JNZ.T 289, whose rows list
// primary 0x6F. None of the version tables below reuses an (op1, key) pair from this table.
const instr_sec_row k_shared_sec[] = {
    // op1, key, virtual opcode
    {0x00, 0x0000, 683},  // NOP
    {0x00, 0x0008, 725},  // RFE
    {0x00, 0x0009, 723},  // RET
    {0x00, 0x000A, 155},  // DEBUG
    {0x01, 0x0000, 535},  // MOV.AA
    {0x01, 0x0001,  23},  // ADD.A
    {0x01, 0x0002, 856},  // SUB.A
    {0x01, 0x0040, 192},  // EQ.A
    {0x01, 0x0041, 679},  // NE.A
    {0x01, 0x0042, 401},  // LT.A
    {0x01, 0x0043, 223},  // GE.A
    {0x01, 0x0048, 200},  // EQZ.A
    {0x01, 0x0049, 682},  // NEZ.A
    {0x01, 0x004C, 537},  // MOV.D
    {0x01, 0x0060,  42},  // ADDSC.A
    {0x01, 0x0062,  44},  // ADDSC.AT
    {0x01, 0x0063, 532},  // MOV.A
    {0x02, 0x0000, 523},  // MOV
    {0x03, 0x000A, 414},  // MADD
    {0x03, 0x0068, 432},  // MADD.U
    {0x03, 0x006A, 413},  // MADD
    {0x03, 0x0088, 475},  // MADDS.U
    {0x03, 0x008A, 457},  // MADDS
    {0x03, 0x00E8, 476},  // MADDS.U
    {0x03, 0x00EA, 458},  // MADDS
    {0x04, 0x0000, 321},  // LD.BU
    {0x05, 0x0000, 312},  // LD.B
    {0x05, 0x0001, 322},  // LD.BU
    {0x05, 0x0002, 345},  // LD.H
    {0x05, 0x0003, 356},  // LD.HU
    {0x06, 0x0000, 747},  // SH
    {0x07, 0x0000, 676},  // NAND.T
    {0x07, 0x0001, 712},  // ORN.T
    {0x07, 0x0002, 898},  // XNOR.T
    {0x07, 0x0003, 914},  // XOR.T
    {0x08, 0x0000, 323},  // LD.BU
    {0x09, 0x0000, 314},  // LD.B
    {0x09, 0x0001, 324},  // LD.BU
    {0x09, 0x0002, 350},  // LD.H
    {0x09, 0x0003, 359},  // LD.HU
    {0x09, 0x0004, 378},  // LD.W
    {0x09, 0x0005, 333},  // LD.D
    {0x09, 0x0006, 303},  // LD.A
    {0x09, 0x0007, 339},  // LD.DA
    {0x09, 0x0008, 366},  // LD.Q
    {0x09, 0x0010, 315},  // LD.B
    {0x09, 0x0011, 325},  // LD.BU
    {0x09, 0x0012, 349},  // LD.H
    {0x09, 0x0013, 357},  // LD.HU
    {0x09, 0x0014, 376},  // LD.W
    {0x09, 0x0015, 331},  // LD.D
    {0x09, 0x0016, 301},  // LD.A
    {0x09, 0x0017, 337},  // LD.DA
    {0x09, 0x0018, 364},  // LD.Q
    {0x09, 0x0020, 316},  // LD.B
    {0x09, 0x0021, 326},  // LD.BU
    {0x09, 0x0022, 351},  // LD.H
    {0x09, 0x0023, 358},  // LD.HU
    {0x09, 0x0024, 377},  // LD.W
    {0x09, 0x0025, 332},  // LD.D
    {0x09, 0x0026, 302},  // LD.A
    {0x09, 0x0027, 338},  // LD.DA
    {0x09, 0x0028, 365},  // LD.Q
    {0x0B, 0x0000,  21},  // ADD
    {0x0B, 0x0002,  37},  // ADDS
    {0x0B, 0x0003,  41},  // ADDS.U
    {0x0B, 0x0004,  46},  // ADDX
    {0x0B, 0x0005,  31},  // ADDC
    {0x0B, 0x0008, 855},  // SUB
    {0x0B, 0x000A, 864},  // SUBS
    {0x0B, 0x000B, 867},  // SUBS.U
    {0x0B, 0x000C, 868},  // SUBX
    {0x0B, 0x000D, 862},  // SUBC
    {0x0B, 0x000E,   7},  // ABSDIF
    {0x0B, 0x000F,  11},  // ABSDIFS
    {0x0B, 0x0010, 190},  // EQ
    {0x0B, 0x0011, 678},  // NE
    {0x0B, 0x0012, 399},  // LT
    {0x0B, 0x0013, 407},  // LT.U
    {0x0B, 0x0014, 222},  // GE
    {0x0B, 0x0015, 225},  // GE.U
    {0x0B, 0x0018, 514},  // MIN
    {0x0B, 0x0019, 522},  // MIN.U
    {0x0B, 0x001A, 502},  // MAX
    {0x0B, 0x001B, 510},  // MAX.U
    {0x0B, 0x001C,   1},  // ABS
    {0x0B, 0x001D,  13},  // ABSS
    {0x0B, 0x001F, 526},  // MOV
    {0x0B, 0x0020,  54},  // AND.EQ
    {0x0B, 0x0021,  64},  // AND.NE
    {0x0B, 0x0022,  60},  // AND.LT
    {0x0B, 0x0023,  62},  // AND.LT.U
    {0x0B, 0x0024,  56},  // AND.GE
    {0x0B, 0x0025,  58},  // AND.GE.U
    {0x0B, 0x0027, 696},  // OR.EQ
    {0x0B, 0x0028, 706},  // OR.NE
    {0x0B, 0x0029, 702},  // OR.LT
    {0x0B, 0x002A, 704},  // OR.LT.U
    {0x0B, 0x002B, 698},  // OR.GE
    {0x0B, 0x002C, 700},  // OR.GE.U
    {0x0B, 0x002F, 903},  // XOR.EQ
    {0x0B, 0x0030, 913},  // XOR.NE
    {0x0B, 0x0031, 909},  // XOR.LT
    {0x0B, 0x0032, 911},  // XOR.LT.U
    {0x0B, 0x0033, 905},  // XOR.GE
    {0x0B, 0x0034, 907},  // XOR.GE.U
    {0x0B, 0x0037, 753},  // SH.EQ
    {0x0B, 0x0038, 766},  // SH.NE
    {0x0B, 0x0039, 761},  // SH.LT
    {0x0B, 0x003A, 763},  // SH.LT.U
    {0x0B, 0x003B, 755},  // SH.GE
    {0x0B, 0x003C, 757},  // SH.GE.U
    {0x0B, 0x0040,  26},  // ADD.B
    {0x0B, 0x0048, 858},  // SUB.B
    {0x0B, 0x004E,   8},  // ABSDIF.B
    {0x0B, 0x0050, 193},  // EQ.B
    {0x0B, 0x0052, 402},  // LT.B
    {0x0B, 0x0053, 403},  // LT.BU
    {0x0B, 0x0056, 197},  // EQANY.B
    {0x0B, 0x0058, 515},  // MIN.B
    {0x0B, 0x0059, 516},  // MIN.BU
    {0x0B, 0x005A, 503},  // MAX.B
    {0x0B, 0x005B, 504},  // MAX.BU
    {0x0B, 0x005C,   2},  // ABS.B
    {0x0B, 0x005E, 736},  // SAT.B
    {0x0B, 0x005F, 738},  // SAT.BU
    {0x0B, 0x0060,  29},  // ADD.H
    {0x0B, 0x0062,  38},  // ADDS.H
    {0x0B, 0x0063,  39},  // ADDS.HU
    {0x0B, 0x0068, 861},  // SUB.H
    {0x0B, 0x006A, 865},  // SUBS.H
    {0x0B, 0x006B, 866},  // SUBS.HU
    {0x0B, 0x006E,   9},  // ABSDIF.H
    {0x0B, 0x006F,  12},  // ABSDIFS.H
    {0x0B, 0x0070, 194},  // EQ.H
    {0x0B, 0x0072, 404},  // LT.H
    {0x0B, 0x0073, 405},  // LT.HU
    {0x0B, 0x0076, 199},  // EQANY.H
    {0x0B, 0x0078, 519},  // MIN.H
    {0x0B, 0x0079, 520},  // MIN.HU
    {0x0B, 0x007A, 507},  // MAX.H
    {0x0B, 0x007B, 508},  // MAX.HU
    {0x0B, 0x007C,   5},  // ABS.H
    {0x0B, 0x007D,  14},  // ABSS.H
    {0x0B, 0x007E, 740},  // SAT.H
    {0x0B, 0x007F, 742},  // SAT.HU
    {0x0B, 0x0090, 195},  // EQ.W
    {0x0B, 0x0092, 408},  // LT.W
    {0x0B, 0x0093, 409},  // LT.WU
    {0x0C, 0x0000, 327},  // LD.BU
    {0x0D, 0x0000, 684},  // NOP
    {0x0D, 0x0004, 156},  // DEBUG
    {0x0D, 0x0005, 728},  // RFM
    {0x0D, 0x0006, 724},  // RET
    {0x0D, 0x0007, 726},  // RFE
    {0x0D, 0x0008, 869},  // SVLCX
    {0x0D, 0x0009, 729},  // RSLCX
    {0x0D, 0x000C, 187},  // ENABLE
    {0x0D, 0x000D, 169},  // DISABLE
    {0x0D, 0x0012, 177},  // DSYNC
    {0x0D, 0x0013, 240},  // ISYNC
    {0x0D, 0x0014, 889},  // TRAPV
    {0x0D, 0x0015, 888},  // TRAPSV
    {0x0E, 0x0000, 273},  // JLTZ
    {0x0F, 0x0000, 749},  // SH
    {0x0F, 0x0001, 774},  // SHA
    {0x0F, 0x0002, 778},  // SHAS
    {0x0F, 0x0008,  50},  // AND
    {0x0F, 0x0009, 675},  // NAND
    {0x0F, 0x000A, 692},  // OR
    {0x0F, 0x000B, 686},  // NOR
    {0x0F, 0x000C, 901},  // XOR
    {0x0F, 0x000D, 897},  // XNOR
    {0x0F, 0x000E,  69},  // ANDN
    {0x0F, 0x000F, 711},  // ORN
    {0x0F, 0x001B, 132},  // CLZ
    {0x0F, 0x001C, 128},  // CLO
    {0x0F, 0x001D, 130},  // CLS
    {0x0F, 0x0040, 759},  // SH.H
    {0x0F, 0x0041, 776},  // SHA.H
    {0x0F, 0x007C, 133},  // CLZ.H
    {0x0F, 0x007D, 129},  // CLO.H
    {0x0F, 0x007E, 131},  // CLS.H
    {0x10, 0x0000,  43},  // ADDSC.A
    {0x11, 0x0000,  34},  // ADDIH.A
    {0x12, 0x0000,  15},  // ADD
    {0x13, 0x0001, 411},  // MADD
    {0x13, 0x0002, 431},  // MADD.U
    {0x13, 0x0003, 412},  // MADD
    {0x13, 0x0004, 473},  // MADDS.U
    {0x13, 0x0005, 455},  // MADDS
    {0x13, 0x0006, 474},  // MADDS.U
    {0x13, 0x0007, 456},  // MADDS
    {0x14, 0x0000, 317},  // LD.BU
    {0x15, 0x0000, 848},  // STLCX
    {0x15, 0x0001, 850},  // STUCX
    {0x15, 0x0002, 379},  // LDLCX
    {0x15, 0x0003, 387},  // LDUCX
    {0x16, 0x0000,  47},  // AND
    {0x17, 0x0000, 233},  // INSERT
    {0x17, 0x0002, 201},  // EXTR
    {0x17, 0x0003, 204},  // EXTR.U
    {0x17, 0x0004, 157},  // DEXTR
    {0x19, 0x0000, 367},  // LD.W
    {0x1A, 0x0000,  16},  // ADD
    {0x1B, 0x0000,  32},  // ADDI
    {0x1D, 0x0000, 247},  // J
    {0x1E, 0x0000, 250},  // JEQ
    {0x1F, 0x0000, 283},  // JNEI
    {0x1F, 0x0001, 281},  // JNED
    {0x20, 0x0000, 857},  // SUB.A
    {0x22, 0x0000,  35},  // ADDS
    {0x23, 0x000A, 543},  // MSUB
    {0x23, 0x0068, 562},  // MSUB.U
    {0x23, 0x006A, 542},  // MSUB
    {0x23, 0x0088, 628},  // MSUBS.U
    {0x23, 0x008A, 610},  // MSUBS
    {0x23, 0x00E8, 629},  // MSUBS.U
    {0x23, 0x00EA, 611},  // MSUBS
    {0x24, 0x0000, 792},  // ST.B
    {0x25, 0x0000, 793},  // ST.B
    {0x25, 0x0002, 818},  // ST.H
    {0x26, 0x0000,  48},  // AND
    {0x27, 0x0000, 750},  // SH.AND.T
    {0x27, 0x0001, 768},  // SH.OR.T
    {0x27, 0x0002, 767},  // SH.NOR.T
    {0x27, 0x0003, 751},  // SH.ANDN.T
    {0x28, 0x0000, 794},  // ST.B
    {0x29, 0x0000, 310},  // LD.B
    {0x29, 0x0001, 318},  // LD.BU
    {0x29, 0x0002, 344},  // LD.H
    {0x29, 0x0003, 355},  // LD.HU
    {0x29, 0x0004, 369},  // LD.W
    {0x29, 0x0005, 329},  // LD.D
    {0x29, 0x0006, 299},  // LD.A
    {0x29, 0x0007, 335},  // LD.DA
    {0x29, 0x0008, 362},  // LD.Q
    {0x29, 0x0010, 311},  // LD.B
    {0x29, 0x0011, 319},  // LD.BU
    {0x29, 0x0012, 343},  // LD.H
    {0x29, 0x0013, 354},  // LD.HU
    {0x29, 0x0014, 368},  // LD.W
    {0x29, 0x0015, 328},  // LD.D
    {0x29, 0x0016, 298},  // LD.A
    {0x29, 0x0017, 334},  // LD.DA
    {0x29, 0x0018, 361},  // LD.Q
    {0x2A, 0x0000, 134},  // CMOV
    {0x2B, 0x0000, 117},  // CADD
    {0x2B, 0x0001, 120},  // CADDN
    {0x2B, 0x0002, 153},  // CSUB
    {0x2B, 0x0003, 154},  // CSUBN
    {0x2B, 0x0004, 743},  // SEL
    {0x2B, 0x0005, 745},  // SELN
    {0x2C, 0x0000, 795},  // ST.B
    {0x2D, 0x0000, 126},  // CALLI
    {0x2D, 0x0002, 268},  // JLI
    {0x2D, 0x0003, 263},  // JI
    {0x2E, 0x0000, 296},  // JZ.T
    {0x2F, 0x0000, 730},  // RSTV
    {0x30, 0x0000,  24},  // ADD.A
    {0x32, 0x0000, 735},  // SAT.B
    {0x32, 0x0001, 737},  // SAT.BU
    {0x32, 0x0002, 739},  // SAT.H
    {0x32, 0x0003, 741},  // SAT.HU
    {0x32, 0x0005, 731},  // RSUB
    {0x33, 0x0001, 544},  // MSUB
    {0x33, 0x0002, 563},  // MSUB.U
    {0x33, 0x0003, 545},  // MSUB
    {0x33, 0x0004, 630},  // MSUBS.U
    {0x33, 0x0005, 612},  // MSUBS
    {0x33, 0x0006, 631},  // MSUBS.U
    {0x33, 0x0007, 613},  // MSUBS
    {0x34, 0x0000, 796},  // ST.B
    {0x37, 0x0000, 234},  // INSERT
    {0x37, 0x0001, 228},  // IMASK
    {0x37, 0x0002, 202},  // EXTR
    {0x37, 0x0003, 205},  // EXTR.U
    {0x3A, 0x0000, 188},  // EQ
    {0x3B, 0x0000, 524},  // MOV
    {0x3C, 0x0000, 248},  // J
    {0x3E, 0x0000, 251},  // JEQ
    {0x3F, 0x0000, 269},  // JLT
    {0x3F, 0x0001, 271},  // JLT.U
    {0x40, 0x0000, 536},  // MOV.AA
    {0x42, 0x0000,  17},  // ADD
    {0x43, 0x0000, 421},  // MADD.Q
    {0x43, 0x0001, 422},  // MADD.Q
    {0x43, 0x0002, 428},  // MADD.Q
    {0x43, 0x0004, 429},  // MADD.Q
    {0x43, 0x0005, 430},  // MADD.Q
    {0x43, 0x0006, 446},  // MADDR.Q
    {0x43, 0x0007, 447},  // MADDR.Q
    {0x43, 0x0018, 423},  // MADD.Q
    {0x43, 0x0019, 424},  // MADD.Q
    {0x43, 0x001B, 425},  // MADD.Q
    {0x43, 0x001C, 426},  // MADD.Q
    {0x43, 0x001D, 427},  // MADD.Q
    {0x43, 0x001E, 441},  // MADDR.H
    {0x43, 0x0020, 463},  // MADDS.Q
    {0x43, 0x0021, 464},  // MADDS.Q
    {0x43, 0x0022, 465},  // MADDS.Q
    {0x43, 0x0024, 466},  // MADDS.Q
    {0x43, 0x0025, 467},  // MADDS.Q
    {0x43, 0x0026, 453},  // MADDRS.Q
    {0x43, 0x0027, 454},  // MADDRS.Q
    {0x43, 0x0038, 468},  // MADDS.Q
    {0x43, 0x0039, 469},  // MADDS.Q
    {0x43, 0x003B, 470},  // MADDS.Q
    {0x43, 0x003C, 471},  // MADDS.Q
    {0x43, 0x003D, 472},  // MADDS.Q
    {0x43, 0x003E, 448},  // MADDRS.H
    {0x44, 0x0000, 370},  // LD.W
    {0x45, 0x0000, 363},  // LD.Q
    {0x46, 0x0000, 688},  // NOT
    {0x47, 0x0000,  51},  // AND.AND.T
    {0x47, 0x0001,  66},  // AND.OR.T
    {0x47, 0x0002,  65},  // AND.NOR.T
    {0x47, 0x0003,  52},  // AND.ANDN.T
    {0x48, 0x0000, 371},  // LD.W
    {0x49, 0x0000, 870},  // SWAP.W
    {0x49, 0x0001, 381},  // LDMST
    {0x49, 0x0010, 871},  // SWAP.W
    {0x49, 0x0011, 382},  // LDMST
    {0x49, 0x0020, 872},  // SWAP.W
    {0x49, 0x0021, 383},  // LDMST
    {0x49, 0x0024, 380},  // LDLCX
    {0x49, 0x0025, 388},  // LDUCX
    {0x49, 0x0026, 849},  // STLCX
    {0x49, 0x0027, 851},  // STUCX
    {0x49, 0x0028, 389},  // LEA
    {0x4B, 0x0001,  73},  // BMERGE
    {0x4B, 0x0002, 714},  // PARITY
    {0x4B, 0x0008, 891},  // UNPACK
    {0x4B, 0x0009,  74},  // BSPLIT
    {0x4B, 0x000A, 184},  // DVINIT.U
    {0x4B, 0x001A, 179},  // DVINIT
    {0x4B, 0x002A, 183},  // DVINIT.HU
    {0x4B, 0x003A, 182},  // DVINIT.H
    {0x4B, 0x004A, 181},  // DVINIT.BU
    {0x4B, 0x005A, 180},  // DVINIT.B
    {0x4B, 0x1000, 139},  // CMP.F
    {0x4B, 0x1004, 640},  // MUL.F
    {0x4B, 0x1005, 173},  // DIV.F
    {0x4B, 0x1010, 214},  // FTOI
    {0x4B, 0x1011, 217},  // FTOQ31
    {0x4B, 0x1012, 219},  // FTOU
    {0x4B, 0x1013, 216},  // FTOIZ
    {0x4B, 0x1014, 242},  // ITOF
    {0x4B, 0x1015, 717},  // Q31TOF
    {0x4B, 0x1016, 894},  // UTOF
    {0x4B, 0x1017, 220},  // FTOUZ
    {0x4B, 0x1018, 218},  // FTOQ31Z
    {0x4B, 0x1019, 719},  // QSEED.F
    {0x4B, 0x3000, 147},  // COP3RR
    {0x4C, 0x0000, 372},  // LD.W
    {0x4D, 0x0000, 511},  // MFCR
    {0x4E, 0x0000, 262},  // JGTZ
    {0x50, 0x0000,  43},  // ADDSC.A
    {0x52, 0x0000, 852},  // SUB
    {0x53, 0x0001, 634},  // MUL
    {0x53, 0x0002, 653},  // MUL.U
    {0x53, 0x0003, 635},  // MUL
    {0x53, 0x0004, 672},  // MULS.U
    {0x53, 0x0005, 670},  // MULS
    {0x54, 0x0000, 373},  // LD.W
    {0x57, 0x0000, 235},  // INSERT
    {0x57, 0x0001, 229},  // IMASK
    {0x57, 0x0002, 203},  // EXTR
    {0x57, 0x0003, 206},  // EXTR.U
    {0x58, 0x0000, 374},  // LD.W
    {0x59, 0x0000, 836},  // ST.W
    {0x5A, 0x0000, 853},  // SUB
    {0x5C, 0x0000, 123},  // CALL
    {0x5D, 0x0000, 265},  // JL
    {0x5E, 0x0000, 274},  // JNE
    {0x5F, 0x0000, 252},  // JEQ
    {0x5F, 0x0001, 275},  // JNE
    {0x60, 0x0000, 533},  // MOV.A
    {0x62, 0x0000, 863},  // SUBS
    {0x63, 0x0000, 552},  // MSUB.Q
    {0x63, 0x0001, 553},  // MSUB.Q
    {0x63, 0x0002, 559},  // MSUB.Q
    {0x63, 0x0004, 560},  // MSUB.Q
    {0x63, 0x0005, 561},  // MSUB.Q
    {0x63, 0x0006, 601},  // MSUBR.Q
    {0x63, 0x0007, 602},  // MSUBR.Q
    {0x63, 0x0018, 554},  // MSUB.Q
    {0x63, 0x0019, 555},  // MSUB.Q
    {0x63, 0x001B, 556},  // MSUB.Q
    {0x63, 0x001C, 557},  // MSUB.Q
    {0x63, 0x001D, 558},  // MSUB.Q
    {0x63, 0x001E, 596},  // MSUBR.H
    {0x63, 0x0020, 618},  // MSUBS.Q
    {0x63, 0x0021, 619},  // MSUBS.Q
    {0x63, 0x0022, 620},  // MSUBS.Q
    {0x63, 0x0024, 621},  // MSUBS.Q
    {0x63, 0x0025, 622},  // MSUBS.Q
    {0x63, 0x0026, 608},  // MSUBRS.Q
    {0x63, 0x0027, 609},  // MSUBRS.Q
    {0x63, 0x0038, 623},  // MSUBS.Q
    {0x63, 0x0039, 624},  // MSUBS.Q
    {0x63, 0x003B, 625},  // MSUBS.Q
    {0x63, 0x003C, 626},  // MSUBS.Q
    {0x63, 0x003D, 627},  // MSUBS.Q
    {0x63, 0x003E, 603},  // MSUBRS.H
    {0x64, 0x0000, 837},  // ST.W
    {0x65, 0x0000, 829},  // ST.Q
    {0x67, 0x0000, 232},  // INS.T
    {0x67, 0x0001, 239},  // INSN.T
    {0x68, 0x0000, 838},  // ST.W
    {0x69, 0x0000, 873},  // SWAP.W
    {0x69, 0x0001, 384},  // LDMST
    {0x69, 0x0010, 874},  // SWAP.W
    {0x69, 0x0011, 385},  // LDMST
    {0x6A, 0x0000, 136},  // CMOVN
    {0x6B, 0x0000, 713},  // PACK
    {0x6B, 0x0008, 245},  // IXMIN
    {0x6B, 0x0009, 246},  // IXMIN.U
    {0x6B, 0x000A, 243},  // IXMAX
    {0x6B, 0x000B, 244},  // IXMAX.U
    {0x6B, 0x000D, 178},  // DVADJ
    {0x6B, 0x000E, 186},  // DVSTEP.U
    {0x6B, 0x000F, 185},  // DVSTEP
    {0x6B, 0x1002,  28},  // ADD.F
    {0x6B, 0x1003, 860},  // SUB.F
    {0x6B, 0x1006, 416},  // MADD.F
    {0x6B, 0x1007, 547},  // MSUB.F
    {0x6B, 0x3000, 148},  // COP3RRR
    {0x6C, 0x0000, 839},  // ST.W
    {0x6D, 0x0000, 124},  // CALL
    {0x6E, 0x0000, 292},  // JZ
    {0x6F, 0x0000, 297},  // JZ.T
    {0x6F, 0x0001, 289},  // JNZ.T
    {0x73, 0x000A, 637},  // MUL
    {0x73, 0x0068, 654},  // MUL.U
    {0x73, 0x006A, 636},  // MUL
    {0x73, 0x0088, 673},  // MULS.U
    {0x73, 0x008A, 671},  // MULS
    {0x74, 0x0000, 840},  // ST.W
    {0x75, 0x0000, 882},  // TLBDEMAP
    {0x75, 0x0004, 883},  // TLBFLUSH.A
    {0x75, 0x0005, 884},  // TLBFLUSH.B
    {0x75, 0x0008, 886},  // TLBPROBE.A
    {0x75, 0x0009, 887},  // TLBPROBE.I
    {0x75, 0x0040, 885},  // TLBMAP
    {0x76, 0x0000, 293},  // JZ
    {0x77, 0x0000, 158},  // DEXTR
    {0x78, 0x0000, 841},  // ST.W
    {0x7A, 0x0000, 397},  // LT
    {0x7B, 0x0000, 540},  // MOVH
    {0x7C, 0x0000, 287},  // JNZ.A
    {0x7D, 0x0000, 256},  // JEQ.A
    {0x7D, 0x0001, 280},  // JNE.A
    {0x7E, 0x0000, 276},  // JNE
    {0x7F, 0x0000, 257},  // JGE
    {0x7F, 0x0001, 259},  // JGE.U
    {0x80, 0x0000, 538},  // MOV.D
    {0x82, 0x0000, 525},  // MOV
    {0x83, 0x000C, 442},  // MADDR.H
    {0x83, 0x000D, 443},  // MADDR.H
    {0x83, 0x000E, 444},  // MADDR.H
    {0x83, 0x000F, 445},  // MADDR.H
    {0x83, 0x0018, 417},  // MADD.H
    {0x83, 0x0019, 418},  // MADD.H
    {0x83, 0x001A, 419},  // MADD.H
    {0x83, 0x001B, 420},  // MADD.H
    {0x83, 0x001C, 433},  // MADDM.H
    {0x83, 0x001D, 434},  // MADDM.H
    {0x83, 0x001E, 435},  // MADDM.H
    {0x83, 0x001F, 436},  // MADDM.H
    {0x83, 0x002C, 449},  // MADDRS.H
    {0x83, 0x002D, 450},  // MADDRS.H
    {0x83, 0x002E, 451},  // MADDRS.H
    {0x83, 0x002F, 452},  // MADDRS.H
    {0x83, 0x0038, 459},  // MADDS.H
    {0x83, 0x0039, 460},  // MADDS.H
    {0x83, 0x003A, 461},  // MADDS.H
    {0x83, 0x003B, 462},  // MADDS.H
    {0x83, 0x003C, 437},  // MADDMS.H
    {0x83, 0x003D, 438},  // MADDMS.H
    {0x83, 0x003E, 439},  // MADDMS.H
    {0x83, 0x003F, 440},  // MADDMS.H
    {0x84, 0x0000, 346},  // LD.H
    {0x85, 0x0000, 375},  // LD.W
    {0x85, 0x0001, 330},  // LD.D
    {0x85, 0x0002, 300},  // LD.A
    {0x85, 0x0003, 336},  // LD.DA
    {0x86, 0x0000, 772},  // SHA
    {0x87, 0x0000,  67},  // AND.T
    {0x87, 0x0001, 709},  // OR.T
    {0x87, 0x0002, 687},  // NOR.T
    {0x87, 0x0003,  70},  // ANDN.T
    {0x88, 0x0000, 347},  // LD.H
    {0x89, 0x0000, 797},  // ST.B
    {0x89, 0x0002, 820},  // ST.H
    {0x89, 0x0004, 844},  // ST.W
    {0x89, 0x0005, 805},  // ST.D
    {0x89, 0x0006, 782},  // ST.A
    {0x89, 0x0007, 811},  // ST.DA
    {0x89, 0x0008, 832},  // ST.Q
    {0x89, 0x000B, 107},  // CACHEI.W
    {0x89, 0x000C,  85},  // CACHEA.W
    {0x89, 0x000D,  93},  // CACHEA.WI
    {0x89, 0x000E,  77},  // CACHEA.I
    {0x89, 0x000F, 113},  // CACHEI.WI
    {0x89, 0x0010, 798},  // ST.B
    {0x89, 0x0012, 819},  // ST.H
    {0x89, 0x0014, 842},  // ST.W
    {0x89, 0x0015, 803},  // ST.D
    {0x89, 0x0016, 780},  // ST.A
    {0x89, 0x0017, 809},  // ST.DA
    {0x89, 0x0018, 830},  // ST.Q
    {0x89, 0x001B, 105},  // CACHEI.W
    {0x89, 0x001C,  83},  // CACHEA.W
    {0x89, 0x001D,  91},  // CACHEA.WI
    {0x89, 0x001E,  75},  // CACHEA.I
    {0x89, 0x001F, 111},  // CACHEI.WI
    {0x89, 0x0020, 799},  // ST.B
    {0x89, 0x0022, 821},  // ST.H
    {0x89, 0x0024, 843},  // ST.W
    {0x89, 0x0025, 804},  // ST.D
    {0x89, 0x0026, 781},  // ST.A
    {0x89, 0x0027, 810},  // ST.DA
    {0x89, 0x0028, 831},  // ST.Q
    {0x89, 0x002B, 106},  // CACHEI.W
    {0x89, 0x002C,  84},  // CACHEA.W
    {0x89, 0x002D,  92},  // CACHEA.WI
    {0x89, 0x002E,  76},  // CACHEA.I
    {0x89, 0x002F, 112},  // CACHEI.WI
    {0x8A, 0x0000, 118},  // CADD
    {0x8B, 0x0000,  18},  // ADD
    {0x8B, 0x0002,  36},  // ADDS
    {0x8B, 0x0003,  40},  // ADDS.U
    {0x8B, 0x0004,  45},  // ADDX
    {0x8B, 0x0005,  30},  // ADDC
    {0x8B, 0x0008, 732},  // RSUB
    {0x8B, 0x000A, 733},  // RSUBS
    {0x8B, 0x000B, 734},  // RSUBS.U
    {0x8B, 0x000E,   6},  // ABSDIF
    {0x8B, 0x000F,  10},  // ABSDIFS
    {0x8B, 0x0010, 189},  // EQ
    {0x8B, 0x0011, 677},  // NE
    {0x8B, 0x0012, 398},  // LT
    {0x8B, 0x0013, 406},  // LT.U
    {0x8B, 0x0014, 221},  // GE
    {0x8B, 0x0015, 224},  // GE.U
    {0x8B, 0x0018, 513},  // MIN
    {0x8B, 0x0019, 521},  // MIN.U
    {0x8B, 0x001A, 501},  // MAX
    {0x8B, 0x001B, 509},  // MAX.U
    {0x8B, 0x0020,  53},  // AND.EQ
    {0x8B, 0x0021,  63},  // AND.NE
    {0x8B, 0x0022,  59},  // AND.LT
    {0x8B, 0x0023,  61},  // AND.LT.U
    {0x8B, 0x0024,  55},  // AND.GE
    {0x8B, 0x0025,  57},  // AND.GE.U
    {0x8B, 0x0027, 695},  // OR.EQ
    {0x8B, 0x0028, 705},  // OR.NE
    {0x8B, 0x0029, 701},  // OR.LT
    {0x8B, 0x002A, 703},  // OR.LT.U
    {0x8B, 0x002B, 697},  // OR.GE
    {0x8B, 0x002C, 699},  // OR.GE.U
    {0x8B, 0x002F, 902},  // XOR.EQ
    {0x8B, 0x0030, 912},  // XOR.NE
    {0x8B, 0x0031, 908},  // XOR.LT
    {0x8B, 0x0032, 910},  // XOR.LT.U
    {0x8B, 0x0033, 904},  // XOR.GE
    {0x8B, 0x0034, 906},  // XOR.GE.U
    {0x8B, 0x0037, 752},  // SH.EQ
    {0x8B, 0x0038, 765},  // SH.NE
    {0x8B, 0x0039, 760},  // SH.LT
    {0x8B, 0x003A, 762},  // SH.LT.U
    {0x8B, 0x003B, 754},  // SH.GE
    {0x8B, 0x003C, 756},  // SH.GE.U
    {0x8B, 0x0056, 196},  // EQANY.B
    {0x8B, 0x0076, 198},  // EQANY.H
    {0x8C, 0x0000, 348},  // LD.H
    {0x8E, 0x0000, 267},  // JLEZ
    {0x8F, 0x0000, 748},  // SH
    {0x8F, 0x0001, 773},  // SHA
    {0x8F, 0x0002, 777},  // SHAS
    {0x8F, 0x0008,  49},  // AND
    {0x8F, 0x0009, 674},  // NAND
    {0x8F, 0x000A, 689},  // OR
    {0x8F, 0x000B, 685},  // NOR
    {0x8F, 0x000C, 899},  // XOR
    {0x8F, 0x000D, 896},  // XNOR
    {0x8F, 0x000E,  68},  // ANDN
    {0x8F, 0x000F, 710},  // ORN
    {0x8F, 0x0040, 758},  // SH.H
    {0x8F, 0x0041, 775},  // SHA.H
    {0x90, 0x0000,  43},  // ADDSC.A
    {0x91, 0x0000, 541},  // MOVH.A
    {0x92, 0x0000,  19},  // ADD
    {0x93, 0x0000, 645},  // MUL.Q
    {0x93, 0x0001, 646},  // MUL.Q
    {0x93, 0x0002, 650},  // MUL.Q
    {0x93, 0x0004, 651},  // MUL.Q
    {0x93, 0x0005, 652},  // MUL.Q
    {0x93, 0x0006, 668},  // MULR.Q
    {0x93, 0x0007, 669},  // MULR.Q
    {0x93, 0x0018, 647},  // MUL.Q
    {0x93, 0x0019, 648},  // MUL.Q
    {0x93, 0x001B, 649},  // MUL.Q
    {0x94, 0x0000, 352},  // LD.H
    {0x96, 0x0000, 690},  // OR
    {0x97, 0x0000, 236},  // INSERT
    {0x99, 0x0000, 304},  // LD.A
    {0x9A, 0x0000,  20},  // ADD
    {0x9B, 0x0000,  33},  // ADDIH
    {0x9D, 0x0000, 249},  // JA
    {0x9F, 0x0000, 284},  // JNEI
    {0x9F, 0x0001, 282},  // JNED
    {0xA0, 0x0000, 534},  // MOV.A
    {0xA2, 0x0000, 854},  // SUB
    {0xA3, 0x000C, 597},  // MSUBR.H
    {0xA3, 0x000D, 598},  // MSUBR.H
    {0xA3, 0x000E, 599},  // MSUBR.H
    {0xA3, 0x000F, 600},  // MSUBR.H
    {0xA3, 0x0018, 548},  // MSUB.H
    {0xA3, 0x0019, 549},  // MSUB.H
    {0xA3, 0x001A, 550},  // MSUB.H
    {0xA3, 0x001B, 551},  // MSUB.H
    {0xA3, 0x001C, 588},  // MSUBM.H
    {0xA3, 0x001D, 589},  // MSUBM.H
    {0xA3, 0x001E, 590},  // MSUBM.H
    {0xA3, 0x001F, 591},  // MSUBM.H
    {0xA3, 0x002C, 604},  // MSUBRS.H
    {0xA3, 0x002D, 605},  // MSUBRS.H
    {0xA3, 0x002E, 606},  // MSUBRS.H
    {0xA3, 0x002F, 607},  // MSUBRS.H
    {0xA3, 0x0038, 614},  // MSUBS.H
    {0xA3, 0x0039, 615},  // MSUBS.H
    {0xA3, 0x003A, 616},  // MSUBS.H
    {0xA3, 0x003B, 617},  // MSUBS.H
    {0xA3, 0x003C, 592},  // MSUBMS.H
    {0xA3, 0x003D, 593},  // MSUBMS.H
    {0xA3, 0x003E, 594},  // MSUBMS.H
    {0xA3, 0x003F, 595},  // MSUBMS.H
    {0xA4, 0x0000, 822},  // ST.H
    {0xA5, 0x0000, 845},  // ST.W
    {0xA5, 0x0001, 806},  // ST.D
    {0xA5, 0x0002, 783},  // ST.A
    {0xA5, 0x0003, 812},  // ST.DA
    {0xA6, 0x0000, 691},  // OR
    {0xA7, 0x0000, 764},  // SH.NAND.T
    {0xA7, 0x0001, 769},  // SH.ORN.T
    {0xA7, 0x0002, 770},  // SH.XNOR.T
    {0xA7, 0x0003, 771},  // SH.XOR.T
    {0xA8, 0x0000, 823},  // ST.H
    {0xA9, 0x0000, 800},  // ST.B
    {0xA9, 0x0002, 825},  // ST.H
    {0xA9, 0x0004, 847},  // ST.W
    {0xA9, 0x0005, 808},  // ST.D
    {0xA9, 0x0006, 785},  // ST.A
    {0xA9, 0x0007, 814},  // ST.DA
    {0xA9, 0x0008, 834},  // ST.Q
    {0xA9, 0x000C,  87},  // CACHEA.W
    {0xA9, 0x000D,  95},  // CACHEA.WI
    {0xA9, 0x000E,  79},  // CACHEA.I
    {0xA9, 0x0010, 801},  // ST.B
    {0xA9, 0x0012, 824},  // ST.H
    {0xA9, 0x0014, 846},  // ST.W
    {0xA9, 0x0015, 807},  // ST.D
    {0xA9, 0x0016, 784},  // ST.A
    {0xA9, 0x0017, 813},  // ST.DA
    {0xA9, 0x0018, 833},  // ST.Q
    {0xA9, 0x001C,  86},  // CACHEA.W
    {0xA9, 0x001D,  94},  // CACHEA.WI
    {0xA9, 0x001E,  78},  // CACHEA.I
    {0xAA, 0x0000, 135},  // CMOV
    {0xAB, 0x0000, 119},  // CADD
    {0xAB, 0x0001, 121},  // CADDN
    {0xAB, 0x0004, 744},  // SEL
    {0xAB, 0x0005, 746},  // SELN
    {0xAC, 0x0000, 826},  // ST.H
    {0xAD, 0x0000,  71},  // BISR
    {0xAD, 0x0004, 881},  // SYSCALL
    {0xAE, 0x0000, 290},  // JNZ.T
    {0xB0, 0x0000,  25},  // ADD.A
    {0xB3, 0x000C, 664},  // MULR.H
    {0xB3, 0x000D, 665},  // MULR.H
    {0xB3, 0x000E, 666},  // MULR.H
    {0xB3, 0x000F, 667},  // MULR.H
    {0xB3, 0x0018, 641},  // MUL.H
    {0xB3, 0x0019, 642},  // MUL.H
    {0xB3, 0x001A, 643},  // MUL.H
    {0xB3, 0x001B, 644},  // MUL.H
    {0xB3, 0x001C, 655},  // MULM.H
    {0xB3, 0x001D, 656},  // MULM.H
    {0xB3, 0x001E, 657},  // MULM.H
    {0xB3, 0x001F, 658},  // MULM.H
    {0xB4, 0x0000, 827},  // ST.H
    {0xB7, 0x0000, 237},  // INSERT
    {0xB7, 0x0001, 230},  // IMASK
    {0xBA, 0x0000, 191},  // EQ
    {0xBB, 0x0000, 539},  // MOV.U
    {0xBC, 0x0000, 294},  // JZ.A
    {0xBD, 0x0000, 295},  // JZ.A
    {0xBD, 0x0001, 288},  // JNZ.A
    {0xBF, 0x0000, 270},  // JLT
    {0xBF, 0x0001, 272},  // JLT.U
    {0xC2, 0x0000,  22},  // ADD
    {0xC3, 0x000C, 489},  // MADDSUR.H
    {0xC3, 0x000D, 490},  // MADDSUR.H
    {0xC3, 0x000E, 491},  // MADDSUR.H
    {0xC3, 0x000F, 492},  // MADDSUR.H
    {0xC3, 0x0018, 477},  // MADDSU.H
    {0xC3, 0x0019, 478},  // MADDSU.H
    {0xC3, 0x001A, 479},  // MADDSU.H
    {0xC3, 0x001B, 480},  // MADDSU.H
    {0xC3, 0x001C, 481},  // MADDSUM.H
    {0xC3, 0x001D, 482},  // MADDSUM.H
    {0xC3, 0x001E, 483},  // MADDSUM.H
    {0xC3, 0x001F, 484},  // MADDSUM.H
    {0xC3, 0x002C, 493},  // MADDSURS.H
    {0xC3, 0x002D, 494},  // MADDSURS.H
    {0xC3, 0x002E, 495},  // MADDSURS.H
    {0xC3, 0x002F, 496},  // MADDSURS.H
    {0xC3, 0x0038, 497},  // MADDSUS.H
    {0xC3, 0x0039, 498},  // MADDSUS.H
    {0xC3, 0x003A, 499},  // MADDSUS.H
    {0xC3, 0x003B, 500},  // MADDSUS.H
    {0xC3, 0x003C, 485},  // MADDSUMS.H
    {0xC3, 0x003D, 486},  // MADDSUMS.H
    {0xC3, 0x003E, 487},  // MADDSUMS.H
    {0xC3, 0x003F, 488},  // MADDSUMS.H
    {0xC4, 0x0000, 305},  // LD.A
    {0xC5, 0x0000, 390},  // LEA
    {0xC6, 0x0000, 900},  // XOR
    {0xC7, 0x0000, 693},  // OR.AND.T
    {0xC7, 0x0001, 708},  // OR.OR.T
    {0xC7, 0x0002, 707},  // OR.NOR.T
    {0xC7, 0x0003, 694},  // OR.ANDN.T
    {0xC8, 0x0000, 306},  // LD.A
    {0xCA, 0x0000, 122},  // CADDN
    {0xCC, 0x0000, 307},  // LD.A
    {0xCD, 0x0000, 632},  // MTCR
    {0xCE, 0x0000, 261},  // JGEZ
    {0xD0, 0x0000,  43},  // ADDSC.A
    {0xD4, 0x0000, 308},  // LD.A
    {0xD5, 0x0000, 835},  // ST.T
    {0xD7, 0x0000, 238},  // INSERT
    {0xD7, 0x0001, 231},  // IMASK
    {0xD8, 0x0000, 309},  // LD.A
    {0xD9, 0x0000, 391},  // LEA
    {0xDA, 0x0000, 530},  // MOV
    {0xDC, 0x0000, 264},  // JI
    {0xDD, 0x0000, 266},  // JLA
    {0xDF, 0x0000, 255},  // JEQ
    {0xDF, 0x0001, 278},  // JNE
    {0xE0, 0x0000,  72},  // BISR
    {0xE2, 0x0000, 638},  // MUL
    {0xE3, 0x000C, 576},  // MSUBADR.H
    {0xE3, 0x000D, 577},  // MSUBADR.H
    {0xE3, 0x000E, 578},  // MSUBADR.H
    {0xE3, 0x000F, 579},  // MSUBADR.H
    {0xE3, 0x0018, 564},  // MSUBAD.H
    {0xE3, 0x0019, 565},  // MSUBAD.H
    {0xE3, 0x001A, 566},  // MSUBAD.H
    {0xE3, 0x001B, 567},  // MSUBAD.H
    {0xE3, 0x001C, 568},  // MSUBADM.H
    {0xE3, 0x001D, 569},  // MSUBADM.H
    {0xE3, 0x001E, 570},  // MSUBADM.H
    {0xE3, 0x001F, 571},  // MSUBADM.H
    {0xE3, 0x002C, 580},  // MSUBADRS.H
    {0xE3, 0x002D, 581},  // MSUBADRS.H
    {0xE3, 0x002E, 582},  // MSUBADRS.H
    {0xE3, 0x002F, 583},  // MSUBADRS.H
    {0xE3, 0x0038, 584},  // MSUBADS.H
    {0xE3, 0x0039, 585},  // MSUBADS.H
    {0xE3, 0x003A, 586},  // MSUBADS.H
    {0xE3, 0x003B, 587},  // MSUBADS.H
    {0xE3, 0x003C, 572},  // MSUBADMS.H
    {0xE3, 0x003D, 573},  // MSUBADMS.H
    {0xE3, 0x003E, 574},  // MSUBADMS.H
    {0xE3, 0x003F, 575},  // MSUBADMS.H
    {0xE4, 0x0000, 787},  // ST.A
    {0xE5, 0x0000, 875},  // SWAP.W
    {0xE5, 0x0001, 386},  // LDMST
    {0xE8, 0x0000, 788},  // ST.A
    {0xEA, 0x0000, 137},  // CMOVN
    {0xEC, 0x0000, 789},  // ST.A
    {0xED, 0x0000, 125},  // CALLA
    {0xEE, 0x0000, 285},  // JNZ
    {0xEF, 0x0000, 297},  // JZ.T
    {0xEF, 0x0001, 289},  // JNZ.T
    {0xF4, 0x0000, 790},  // ST.A
    {0xF6, 0x0000, 286},  // JNZ
    {0xF8, 0x0000, 791},  // ST.A
    {0xFA, 0x0000, 400},  // LT
    {0xFC, 0x0000, 393},  // LOOP
    {0xFD, 0x0000, 394},  // LOOP
    {0xFD, 0x0001, 395},  // LOOPU
    {0xFF, 0x0000, 258},  // JGE
    {0xFF, 0x0001, 260},  // JGE.U
};

// ---- 13_deriv
const instr_decode_row k_13_deriv_decode[] = {
    // vop, mnemonic, primary, secondary, format, immediate, wb, wb_reg, class, data_change, LS size
    {145, "COP2RR", 0x4B, 0x00, DRR_X_ds1_ds2_n, 0, 1, 5, 37, 0, 0},
    {146, "COP2RRR", 0x6B, 0x00, DRRR_X_Es3_ds1_ds2_n, 0, 3, 5, 37, 0, 0},
    {659, "MULMS.H", 0xB3, 0x3C, DRR1_X_ds1_ds2_ul_c, 14, 3, 5, 23, 2, 0},
    {660, "MULMS.H", 0xB3, 0x3D, DRR1_X_ds1_ds2_lu_c, 14, 3, 5, 23, 2, 0},
    {661, "MULMS.H", 0xB3, 0x3E, DRR1_X_ds1_ds2_ll_c, 14, 3, 5, 23, 2, 0},
    {662, "MULMS.H", 0xB3, 0x3F, DRR1_X_ds1_ds2_uu_c, 14, 3, 5, 23, 2, 0},
    {892, "UPDFL", 0x4B, 0x0C, DRR_X_ds1_n, 0, 1, 5, 35, 0, 0},
};
// Keys are not always the bare masked op2 field. Op1 0x4B masks op2 to 0xFF, yet its keys run in
// bands: 0x0001–0x005A, 0x1000–0x1019, and 0x3000 here, with this table adding 0x2000 and 0x100C.
// Both decode rows CMP.F and COP3RR carry secondary 0x00 under primary 0x4B, so only the key band
// (0x1000 against 0x3000) tells them apart. MULMS.H shows the other way to extend: the shared 0xB3
// row (shift 18, mask 0x3FF) has keys only up to 0x1F, and op2 0x3C gives key 0x003C → 659 here
// with no new primary row. Rows follow vop order, not op1 order.
const instr_sec_row k_13_deriv_sec[] = {
    // op1, key, virtual opcode
    {0x4B, 0x2000, 145},  // COP2RR
    {0x6B, 0x2000, 146},  // COP2RRR
    {0xB3, 0x003C, 659},  // MULMS.H
    {0xB3, 0x003D, 660},  // MULMS.H
    {0xB3, 0x003E, 661},  // MULMS.H
    {0xB3, 0x003F, 662},  // MULMS.H
    {0x4B, 0x100C, 892},  // UPDFL
};

// ---- tc16_deriv
const instr_decode_row k_tc16_deriv_decode[] = {
    // vop, mnemonic, primary, secondary, format, immediate, wb, wb_reg, class, data_change, LS size
    {170, "DISABLE", 0x0D, 0x0F, DSYS_X, 0, 1, 1, 19, 0, 0},
    {171, "DIV", 0x4B, 0x20, DRR_X_ds1_ds2_n, 0, 3, 5, 35, 0, 0},
    {174, "DIV.U", 0x4B, 0x21, DRR_X_ds1_ds2_n, 0, 3, 5, 35, 0, 0},
    {207, "FCALL", 0x61, 0x00, DB___c_asp_alink, 2, 1, 14, 16, 0, 0},
    {208, "FCALLA", 0xE1, 0x00, DB___c_asp_alink, 3, 1, 14, 16, 0, 0},
    {209, "FCALLI", 0x2D, 0x01, DRR___as1_asp_alink, 0, 1, 14, 16, 0, 0},
    {210, "FRET", 0x00, 0x07, DSR___asp_alink, 0, 1, 14, 15, 0, 0},
    {211, "FRET", 0x0D, 0x03, DSYS___asp_alink, 0, 1, 14, 15, 0, 0},
    {253, "JEQ", 0x9E, 0x00, DSBC___d15_c_c, 4, 0, 0, 10, 1, 0},
    {254, "JEQ", 0xBE, 0x00, DSBR___d15_ds2_c, 3, 0, 0, 10, 1, 0},
    {277, "JNE", 0xDE, 0x00, DSBC___d15_c_c, 4, 0, 0, 10, 1, 0},
    {279, "JNE", 0xFE, 0x00, DSBR___d15_ds2_c, 3, 0, 0, 10, 1, 0},
    {313, "LD.B", 0x79, 0x00, DBOL_X_base_offset_c, 2, 1, 1, 2, 1, 1},
    {320, "LD.BU", 0x39, 0x00, DBOL_X_base_offset_c, 2, 1, 1, 2, 2, 1},
    {353, "LD.H", 0xC9, 0x00, DBOL_X_base_offset_c, 2, 1, 1, 2, 1, 2},
    {360, "LD.HU", 0xB9, 0x00, DBOL_X_base_offset_c, 2, 1, 1, 2, 2, 2},
    {527, "MOV", 0x0B, 0x80, DRR_X_ds2, 0, 3, 5, 0, 0, 0},
    {528, "MOV", 0x0B, 0x81, DRR_X_ds1_ds2, 0, 3, 5, 0, 0, 0},
    {529, "MOV", 0xD2, 0x00, DSRC_X_c, 1, 3, 1, 0, 1, 0},
    {531, "MOV", 0xFB, 0x00, DRLC_X_c, 5, 3, 5, 0, 1, 0},
    {722, "RESTORE", 0x0D, 0x0E, DSYS___ds1, 0, 0, 0, 19, 0, 0},
    {786, "ST.A", 0xB5, 0x00, DBOL___base_offset_c_as1, 2, 0, 0, 4, 0, 4},
    {802, "ST.B", 0xE9, 0x00, DBOL___base_offset_c_ds1, 2, 0, 0, 4, 0, 1},
    {828, "ST.H", 0xF9, 0x00, DBOL___base_offset_c_ds1, 2, 0, 0, 4, 0, 2},
    {892, "UPDFL", 0x4B, 0x0C, DRR___ds1_n, 0, 0, 0, 35, 0, 0},
};
// All fifteen rows are direct (secondary 0, shift and mask -1), and they are in ascending op1
// order. Not one of these op1 values (0x39, 0x61 … 0xFE) has a row in k_shared_prim, so they widen
// the primary space instead of overriding it. Each is mirrored in k_tc16_deriv_sec under key
// 0x0000, as the shared direct rows are. FCALLI (vop 209) is not here: its op1 0x2D already has a
// shared row with secondary 1, shift 20 and mask 0xFF. There, op2 1 gives key 0x0001, which
// k_tc16_deriv_sec maps to 209.
const instr_prim_row k_tc16_deriv_prim[] = {
    // op1, secondary, op2 shift, op2 mask, virtual opcode
    {0x39, 0, -1, -1, 320},  // LD.BU
    {0x61, 0, -1, -1, 207},  // FCALL
    {0x79, 0, -1, -1, 313},  // LD.B
    {0x9E, 0, -1, -1, 253},  // JEQ
    {0xB5, 0, -1, -1, 786},  // ST.A
    {0xB9, 0, -1, -1, 360},  // LD.HU
    {0xBE, 0, -1, -1, 254},  // JEQ
    {0xC9, 0, -1, -1, 353},  // LD.H
    {0xD2, 0, -1, -1, 529},  // MOV
    {0xDE, 0, -1, -1, 277},  // JNE
    {0xE1, 0, -1, -1, 208},  // FCALLA
    {0xE9, 0, -1, -1, 802},  // ST.B
    {0xF9, 0, -1, -1, 828},  // ST.H
    {0xFB, 0, -1, -1, 531},  // MOV
    {0xFE, 0, -1, -1, 279},  // JNE
};
// Apart from the key-0 mirrors of the primary rows, these entries add keys under shared op1 rows.
// They add keys 0x03, 0x0E and 0x0F to 0x0D, key 0x07 to 0x00 and key 0x01 to 0x2D. They also add
// 0x80 and 0x81 to 0x0B, whose mask 0xFF covers them though the shared keys go no higher than
// 0x93. DIV and DIV.U use the 0x1000 band of 0x4B. UPDFL (vop 892, key 0x4B/0x100C) also appears
// in k_13_deriv_decode, and the two rows differ. This one has format DRR___ds1_n with wb 0 and
// wb_reg 0, the other DRR_X_ds1_n with wb 1 and wb_reg 5. The row a word decodes to depends on
// which of the two sets is in force.
const instr_sec_row k_tc16_deriv_sec[] = {
    // op1, key, virtual opcode
    {0x0D, 0x000F, 170},  // DISABLE
    {0x4B, 0x1020, 171},  // DIV
    {0x4B, 0x1021, 174},  // DIV.U
    {0x61, 0x0000, 207},  // FCALL
    {0xE1, 0x0000, 208},  // FCALLA
    {0x2D, 0x0001, 209},  // FCALLI
    {0x00, 0x0007, 210},  // FRET
    {0x0D, 0x0003, 211},  // FRET
    {0x9E, 0x0000, 253},  // JEQ
    {0xBE, 0x0000, 254},  // JEQ
    {0xDE, 0x0000, 277},  // JNE
    {0xFE, 0x0000, 279},  // JNE
    {0x79, 0x0000, 313},  // LD.B
    {0x39, 0x0000, 320},  // LD.BU
    {0xC9, 0x0000, 353},  // LD.H
    {0xB9, 0x0000, 360},  // LD.HU
    {0x0B, 0x0080, 527},  // MOV
    {0x0B, 0x0081, 528},  // MOV
    {0xD2, 0x0000, 529},  // MOV
    {0xFB, 0x0000, 531},  // MOV
    {0x0D, 0x000E, 722},  // RESTORE
    {0xB5, 0x0000, 786},  // ST.A
    {0xE9, 0x0000, 802},  // ST.B
    {0xF9, 0x0000, 828},  // ST.H
    {0x4B, 0x100C, 892},  // UPDFL
};

// ---- TC_16
const instr_decode_row k_TC_16_decode[] = {
    // vop, mnemonic, primary, secondary, format, immediate, wb, wb_reg, class, data_change, LS size
    { 99, "CACHEI.I", 0x89, 0x1A, DBO___pre_c, 3, 1, 4, 18, 1, 0},
    {100, "CACHEI.I", 0x89, 0x2A, DBO___base_offset_c, 3, 0, 0, 18, 1, 0},
    {101, "CACHEI.I", 0x89, 0x0A, DBO___post_c, 3, 1, 4, 18, 1, 0},
    {145, "COP2RR", 0x4B, 0x00, DRR_X_ds1_ds2_n, 0, 1, 5, 37, 0, 0},
    {146, "COP2RRR", 0x6B, 0x00, DRRR_X_Es3_ds1_ds2_n, 0, 3, 5, 37, 0, 0},
};
// The CACHEI.I keys follow the addressing pattern of the shared 0x89 row (shift 22, mask 0x3F).
// The low nibble picks the operation, and the upper bits pick the form. 0x0A is DBO___post_c, 0x1A
// is DBO___pre_c and 0x2A is DBO___base_offset_c, as with shared CACHEA.I at 0x0E, 0x1E and 0x2E.
// The COP2RR and COP2RRR rows and keys (0x4B/0x2000, 0x6B/0x2000) repeat those of k_13_deriv, word
// for word. Each set carries its own copy, so an edit to one copy does not reach the others.
const instr_sec_row k_TC_16_sec[] = {
    // op1, key, virtual opcode
    {0x89, 0x001A,  99},  // CACHEI.I
    {0x89, 0x002A, 100},  // CACHEI.I
    {0x89, 0x000A, 101},  // CACHEI.I
    {0x4B, 0x2000, 145},  // COP2RR
    {0x6B, 0x2000, 146},  // COP2RRR
};

// ---- TC_16P_BSTEP
const instr_decode_row k_TC_16P_BSTEP_decode[] = {
    // vop, mnemonic, primary, secondary, format, immediate, wb, wb_reg, class, data_change, LS size
    { 99, "CACHEI.I", 0x89, 0x1A, DBO___pre_c, 3, 1, 4, 18, 1, 0},
    {100, "CACHEI.I", 0x89, 0x2A, DBO___base_offset_c, 3, 0, 0, 18, 1, 0},
    {101, "CACHEI.I", 0x89, 0x0A, DBO___post_c, 3, 1, 4, 18, 1, 0},
    {140, "CMPSWAP.W", 0x49, 0x13, DBO___pre_c_Es1, 3, 1, 1, 34, 0, 4},
    {141, "CMPSWAP.W", 0x49, 0x23, DBO___base_offset_c_Es1, 3, 1, 1, 34, 0, 4},
    {142, "CMPSWAP.W", 0x49, 0x03, DBO___post_c_Es1, 3, 1, 1, 34, 0, 4},
    {143, "CMPSWAP.W", 0x69, 0x13, DBO___circ_c_Es1, 3, 1, 1, 34, 0, 4},
    {144, "CMPSWAP.W", 0x69, 0x03, DBO___brev_Es1, 3, 1, 1, 34, 0, 4},
    {145, "COP2RR", 0x4B, 0x00, DRR_X_ds1_ds2_n, 0, 1, 5, 37, 0, 0},
    {146, "COP2RRR", 0x6B, 0x00, DRRR_X_Es3_ds1_ds2_n, 0, 3, 5, 37, 0, 0},
    {150, "CRC32B.W", 0x4B, 0x03, DRR_X_ds1_ds2_n, 0, 1, 5, 0, 0, 0},
    {876, "SWAPMSK.W", 0x49, 0x12, DBO___pre_c_Es1, 3, 1, 1, 33, 0, 4},
    {877, "SWAPMSK.W", 0x49, 0x02, DBO___post_c_Es1, 3, 1, 1, 33, 0, 4},
    {878, "SWAPMSK.W", 0x49, 0x22, DBO___base_offset_c_Es1, 3, 1, 1, 33, 0, 4},
    {879, "SWAPMSK.W", 0x69, 0x12, DBO___circ_c_Es1, 3, 1, 1, 33, 0, 4},
    {880, "SWAPMSK.W", 0x69, 0x02, DBO___brev_Es1, 3, 1, 1, 33, 0, 4},
    {895, "WAIT", 0x0D, 0x16, DSYS__, 0, 0, 0, 18, 0, 0},
};
// These rows hold TC_16's five entries plus new ones. CMPSWAP.W (low nibble 3) and SWAPMSK.W (low
// nibble 2) sit under 0x49 and 0x69 in the same layout as shared SWAP.W and LDMST. Under 0x49, the
// upper bits 0x00, 0x10 and 0x20 give the post, pre and base-offset forms; under 0x69, 0x00 gives
// the brev form and 0x10 the circ form. Example: 0x69 with op2 0x13 gives key 0x0013 → 143, whose
// decode row has format DBO___circ_c_Es1. CRC32B.W takes key 0x0003 in the plain band of 0x4B.
// WAIT takes 0x0D/0x0016, one past shared TRAPSV at 0x0015.
const instr_sec_row k_TC_16P_BSTEP_sec[] = {
    // op1, key, virtual opcode
    {0x89, 0x001A,  99},  // CACHEI.I
    {0x89, 0x002A, 100},  // CACHEI.I
    {0x89, 0x000A, 101},  // CACHEI.I
    {0x49, 0x0013, 140},  // CMPSWAP.W
    {0x49, 0x0023, 141},  // CMPSWAP.W
    {0x49, 0x0003, 142},  // CMPSWAP.W
    {0x69, 0x0013, 143},  // CMPSWAP.W
    {0x69, 0x0003, 144},  // CMPSWAP.W
    {0x4B, 0x2000, 145},  // COP2RR
    {0x6B, 0x2000, 146},  // COP2RRR
    {0x4B, 0x0003, 150},  // CRC32B.W
    {0x49, 0x0012, 876},  // SWAPMSK.W
    {0x49, 0x0002, 877},  // SWAPMSK.W
    {0x49, 0x0022, 878},  // SWAPMSK.W
    {0x69, 0x0012, 879},  // SWAPMSK.W
    {0x69, 0x0002, 880},  // SWAPMSK.W
    {0x0D, 0x0016, 895},  // WAIT
};

// ---- TC_162P
const instr_decode_row k_TC_162P_decode[] = {
    // vop, mnemonic, primary, secondary, format, immediate, wb, wb_reg, class, data_change, LS size
    { 99, "CACHEI.I", 0x89, 0x1A, DBO___pre_c, 3, 1, 4, 20, 1, 0},
    {100, "CACHEI.I", 0x89, 0x2A, DBO___base_offset_c, 3, 0, 0, 20, 1, 0},
    {101, "CACHEI.I", 0x89, 0x0A, DBO___post_c, 3, 1, 4, 20, 1, 0},
    {140, "CMPSWAP.W", 0x49, 0x13, DBO___pre_c_Es1, 3, 1, 1, 34, 0, 4},
    {141, "CMPSWAP.W", 0x49, 0x23, DBO___base_offset_c_Es1, 3, 1, 1, 34, 0, 4},
    {142, "CMPSWAP.W", 0x49, 0x03, DBO___post_c_Es1, 3, 1, 1, 34, 0, 4},
    {143, "CMPSWAP.W", 0x69, 0x13, DBO___circ_c_Es1, 3, 1, 1, 34, 0, 4},
    {144, "CMPSWAP.W", 0x69, 0x03, DBO___brev_Es1, 3, 1, 1, 34, 0, 4},
    {145, "COP2RR", 0x4B, 0x00, DRR_X_ds1_ds2_n, 0, 1, 5, 37, 0, 0},
    {146, "COP2RRR", 0x6B, 0x00, DRRR_X_Es3_ds1_ds2_n, 0, 3, 5, 37, 0, 0},
    {149, "CRC32.B", 0x4B, 0x06, DRR_X_ds1_ds2_n, 0, 1, 5, 0, 0, 0},
    {150, "CRC32B.W", 0x4B, 0x03, DRR_X_ds1_ds2_n, 0, 1, 5, 0, 0, 0},
    {151, "CRC32L.W", 0x4B, 0x07, DRR_X_ds1_ds2_n, 0, 1, 5, 0, 0, 0},
    {152, "CRCN", 0x6B, 0x01, DRRR_X_ds3_ds1_ds2_n, 0, 1, 5, 0, 0, 0},
    {213, "FTOHP", 0x4B, 0x25, DRR_X_ds1_n, 0, 1, 5, 35, 0, 0},
    {226, "HPTOF", 0x4B, 0x24, DRR_X_ds1_n, 0, 1, 5, 35, 0, 0},
    {392, "LHA", 0xC5, 0x01, DABS_X_c, 7, 1, 2, 2, 12, 0},
    {715, "POPCNT", 0x4B, 0x22, DRR_X_ds1_n, 0, 1, 5, 0, 0, 0},
    {779, "SHUFFLE", 0x8F, 0x07, DRC_X_ds1_c, 2, 1, 5, 0, 2, 0},
    {876, "SWAPMSK.W", 0x49, 0x12, DBO___pre_c_Es1, 3, 1, 1, 33, 0, 4},
    {877, "SWAPMSK.W", 0x49, 0x02, DBO___post_c_Es1, 3, 1, 1, 33, 0, 4},
    {878, "SWAPMSK.W", 0x49, 0x22, DBO___base_offset_c_Es1, 3, 1, 1, 33, 0, 4},
    {879, "SWAPMSK.W", 0x69, 0x12, DBO___circ_c_Es1, 3, 1, 1, 33, 0, 4},
    {880, "SWAPMSK.W", 0x69, 0x02, DBO___brev_Es1, 3, 1, 1, 33, 0, 4},
    {895, "WAIT", 0x0D, 0x16, DSYS__, 0, 0, 0, 18, 0, 0},
};
// These rows contain every TC_16P_BSTEP row and add more. The three CACHEI.I decode rows in this
// set carry class 20, where TC_16 and TC_16P_BSTEP carry 18. New keys: CRC32.B 0x06, CRC32L.W 0x07
// and POPCNT 0x22 under 0x4B; FTOHP and HPTOF at 0x1025 and 0x1024 in its 0x1000 band; CRCN at
// 0x6B/0x0001; SHUFFLE at 0x8F/0x0007 under a shared row with shift 21 and mask 0x7F. LHA joins
// shared LEA under op1 0xC5, with shift 26 and mask 0x3. (word >> 26) & 0x3 equal to 0 gives LEA
// 390, and 1 gives LHA 392.
const instr_sec_row k_TC_162P_sec[] = {
    // op1, key, virtual opcode
    {0x89, 0x001A,  99},  // CACHEI.I
    {0x89, 0x002A, 100},  // CACHEI.I
    {0x89, 0x000A, 101},  // CACHEI.I
    {0x49, 0x0013, 140},  // CMPSWAP.W
    {0x49, 0x0023, 141},  // CMPSWAP.W
    {0x49, 0x0003, 142},  // CMPSWAP.W
    {0x69, 0x0013, 143},  // CMPSWAP.W
    {0x69, 0x0003, 144},  // CMPSWAP.W
    {0x4B, 0x2000, 145},  // COP2RR
    {0x6B, 0x2000, 146},  // COP2RRR
    {0x4B, 0x0006, 149},  // CRC32.B
    {0x4B, 0x0003, 150},  // CRC32B.W
    {0x4B, 0x0007, 151},  // CRC32L.W
    {0x6B, 0x0001, 152},  // CRCN
    {0x4B, 0x1025, 213},  // FTOHP
    {0x4B, 0x1024, 226},  // HPTOF
    {0xC5, 0x0001, 392},  // LHA
    {0x4B, 0x0022, 715},  // POPCNT
    {0x8F, 0x0007, 779},  // SHUFFLE
    {0x49, 0x0012, 876},  // SWAPMSK.W
    {0x49, 0x0002, 877},  // SWAPMSK.W
    {0x49, 0x0022, 878},  // SWAPMSK.W
    {0x69, 0x0012, 879},  // SWAPMSK.W
    {0x69, 0x0002, 880},  // SWAPMSK.W
    {0x0D, 0x0016, 895},  // WAIT
};

// ---- TC_18
const instr_decode_row k_TC_18_decode[] = {
    // vop, mnemonic, primary, secondary, format, immediate, wb, wb_reg, class, data_change, LS size
    {  3, "ABS.DF", 0x4B, 0x30, DRR_X_Es1_n, 0, 3, 5, 37, 0, 0},
    {  4, "ABS.F", 0x4B, 0x30, DRR_X_ds1_n, 0, 1, 5, 35, 0, 0},
    { 27, "ADD.DF", 0x6B, 0x02, DRRR_X_Es3_Es1_n, 0, 3, 5, 37, 0, 0},
    { 80, "CACHEA.I.VM", 0x49, 0x1E, DBO___pre_c, 3, 1, 4, 20, 1, 0},
    { 81, "CACHEA.I.VM", 0x49, 0x2E, DBO___base_offset_c, 3, 0, 0, 20, 1, 0},
    { 82, "CACHEA.I.VM", 0x49, 0x0E, DBO___post_c, 3, 1, 4, 20, 1, 0},
    { 88, "CACHEA.W.VM", 0x49, 0x1C, DBO___pre_c, 3, 1, 4, 18, 1, 0},
    { 89, "CACHEA.W.VM", 0x49, 0x2C, DBO___base_offset_c, 3, 0, 0, 18, 1, 0},
    { 90, "CACHEA.W.VM", 0x49, 0x0C, DBO___post_c, 3, 1, 4, 18, 1, 0},
    { 96, "CACHEA.WI.VM", 0x49, 0x1D, DBO___pre_c, 3, 1, 4, 18, 1, 0},
    { 97, "CACHEA.WI.VM", 0x49, 0x2D, DBO___base_offset_c, 3, 0, 0, 18, 1, 0},
    { 98, "CACHEA.WI.VM", 0x49, 0x0D, DBO___post_c, 3, 1, 4, 18, 1, 0},
    { 99, "CACHEI.I", 0x89, 0x1A, DBO___pre_c, 3, 1, 4, 20, 1, 0},
    {100, "CACHEI.I", 0x89, 0x2A, DBO___base_offset_c, 3, 0, 0, 20, 1, 0},
    {101, "CACHEI.I", 0x89, 0x0A, DBO___post_c, 3, 1, 4, 20, 1, 0},
    {102, "CACHEI.I.VM", 0x49, 0x1A, DBO___pre_c, 3, 1, 4, 20, 1, 0},
    {103, "CACHEI.I.VM", 0x49, 0x2A, DBO___base_offset_c, 3, 0, 0, 20, 1, 0},
    {104, "CACHEI.I.VM", 0x49, 0x0A, DBO___post_c, 3, 1, 4, 20, 1, 0},
    {108, "CACHEI.W.VM", 0x49, 0x1B, DBO___pre_c, 3, 1, 4, 18, 1, 0},
    {109, "CACHEI.W.VM", 0x49, 0x2B, DBO___base_offset_c, 3, 0, 0, 18, 1, 0},
    {110, "CACHEI.W.VM", 0x49, 0x0B, DBO___post_c, 3, 1, 4, 18, 1, 0},
    {114, "CACHEI.WI.VM", 0x49, 0x1F, DBO___pre_c, 3, 1, 4, 18, 1, 0},
    {115, "CACHEI.WI.VM", 0x49, 0x2F, DBO___base_offset_c, 3, 0, 0, 18, 1, 0},
    {116, "CACHEI.WI.VM", 0x49, 0x0F, DBO___post_c, 3, 1, 4, 18, 1, 0},
    {127, "CALLI", 0xDC, 0x01, DSR___as1, 0, 1, 10, 17, 0, 0},
    {138, "CMP.DF", 0x4B, 0x00, DRR_X_Es1_Es2_n, 0, 1, 5, 37, 0, 0},
    {140, "CMPSWAP.W", 0x49, 0x13, DBO___pre_c_Es1, 3, 1, 1, 34, 0, 4},
    {141, "CMPSWAP.W", 0x49, 0x23, DBO___base_offset_c_Es1, 3, 1, 1, 34, 0, 4},
    {142, "CMPSWAP.W", 0x49, 0x03, DBO___post_c_Es1, 3, 1, 1, 34, 0, 4},
    {143, "CMPSWAP.W", 0x69, 0x13, DBO___circ_c_Es1, 3, 1, 1, 34, 0, 4},
    {144, "CMPSWAP.W", 0x69, 0x03, DBO___brev_Es1, 3, 1, 1, 34, 0, 4},
    {149, "CRC32.B", 0x4B, 0x06, DRR_X_ds1_ds2_n, 0, 1, 5, 0, 0, 0},
    {150, "CRC32B.W", 0x4B, 0x03, DRR_X_ds1_ds2_n, 0, 1, 5, 0, 0, 0},
    {151, "CRC32L.W", 0x4B, 0x07, DRR_X_ds1_ds2_n, 0, 1, 5, 0, 0, 0},
    {152, "CRCN", 0x6B, 0x01, DRRR_X_ds3_ds1_ds2_n, 0, 1, 5, 0, 0, 0},
    {159, "DFTOF", 0x4B, 0x28, DRR_X_Es1_n, 0, 1, 5, 37, 0, 0},
    {160, "DFTOI", 0x4B, 0x10, DRR_X_Es1_n, 0, 1, 5, 37, 0, 0},
    {161, "DFTOIN", 0x4B, 0x37, DRR_X_Es1_n, 0, 1, 5, 37, 0, 0},
    {162, "DFTOIZ", 0x4B, 0x13, DRR_X_Es1_n, 0, 1, 5, 37, 0, 0},
    {163, "DFTOL", 0x4B, 0x1A, DRR_X_Es1_n, 0, 3, 5, 37, 0, 0},
    {164, "DFTOLZ", 0x4B, 0x1B, DRR_X_Es1_n, 0, 3, 5, 37, 0, 0},
    {165, "DFTOU", 0x4B, 0x12, DRR_X_Es1_n, 0, 1, 5, 37, 0, 0},
    {166, "DFTOUL", 0x4B, 0x1E, DRR_X_Es1_n, 0, 3, 5, 37, 0, 0},
    {167, "DFTOULZ", 0x4B, 0x1F, DRR_X_Es1_n, 0, 3, 5, 37, 0, 0},
    {168, "DFTOUZ", 0x4B, 0x17, DRR_X_Es1_n, 0, 1, 5, 37, 0, 0},
    {172, "DIV.DF", 0x4B, 0x05, DRR_X_Es1_Es2_n, 0, 3, 5, 37, 0, 0},
    {175, "DIV64", 0x4B, 0x20, DRR_X_Es1_Es2_n, 0, 3, 5, 37, 0, 0},
    {176, "DIV64.U", 0x4B, 0x21, DRR_X_Es1_Es2_n, 0, 3, 5, 37, 0, 0},
    {212, "FTODF", 0x4B, 0x29, DRR_X_ds1_n, 0, 3, 5, 37, 0, 0},
    {213, "FTOHP", 0x4B, 0x25, DRR_X_ds1_n, 0, 1, 5, 35, 0, 0},
    {215, "FTOIN", 0x4B, 0x37, DRR_X_ds1_n, 0, 1, 5, 35, 0, 0},
    {226, "HPTOF", 0x4B, 0x24, DRR_X_ds1_n, 0, 1, 5, 35, 0, 0},
    {227, "HVCALL", 0xAD, 0x02, DRC___c, 2, 0, 0, 20, 2, 0},
    {241, "ITODF", 0x4B, 0x14, DRR_X_ds1_n, 0, 3, 5, 37, 0, 0},
    {291, "JRI", 0x2D, 0x13, DRR___as1, 0, 0, 0, 10, 1, 0},
    {340, "LD.DD", 0x09, 0x19, DBO_X_pre_c, 3, 4, 1, 2, 0, 16},
    {341, "LD.DD", 0x09, 0x29, DBO_X_base_offset_c, 3, 4, 1, 2, 0, 16},
    {342, "LD.DD", 0x09, 0x09, DBO_X_post_c, 3, 4, 1, 2, 0, 16},
    {392, "LHA", 0xC5, 0x01, DABS_X_c, 7, 1, 2, 2, 12, 0},
    {396, "LSYNC", 0x0D, 0x22, DSYS__, 0, 0, 0, 18, 0, 0},
    {410, "LTODF", 0x4B, 0x26, DRR_X_Es1_n, 0, 3, 5, 37, 0, 0},
    {415, "MADD.DF", 0x6B, 0x06, DRRR_X_Es3_Es1_Es2_n, 0, 3, 5, 38, 0, 0},
    {505, "MAX.DF", 0x4B, 0x32, DRR_X_Es1_Es2_n, 0, 3, 5, 37, 0, 0},
    {506, "MAX.F", 0x4B, 0x32, DRR_X_ds1_ds2_n, 0, 1, 5, 35, 0, 0},
    {512, "MFDCR", 0x4F, 0x00, DRLC_X_c, 5, 3, 5, 18, 2, 0},
    {517, "MIN.DF", 0x4B, 0x33, DRR_X_Es1_Es2_n, 0, 3, 5, 37, 0, 0},
    {518, "MIN.F", 0x4B, 0x33, DRR_X_ds1_ds2_n, 0, 1, 5, 35, 0, 0},
    {546, "MSUB.DF", 0x6B, 0x07, DRRR_X_Es3_Es1_Es2_n, 0, 3, 5, 38, 0, 0},
    {633, "MTDCR", 0xCF, 0x00, DRLC___c_Es1, 5, 0, 0, 20, 0, 0},
    {639, "MUL.DF", 0x4B, 0x04, DRR_X_Es1_Es2_n, 0, 3, 5, 37, 0, 0},
    {663, "MULP.B", 0x4B, 0x2B, DRR_X_ds1_ds2_n, 0, 3, 5, 0, 0, 0},
    {680, "NEG.DF", 0x4B, 0x31, DRR_X_Es1_n, 0, 3, 5, 37, 0, 0},
    {681, "NEG.F", 0x4B, 0x31, DRR_X_ds1_n, 0, 1, 5, 35, 0, 0},
    {716, "POPCNT.W", 0x4B, 0x22, DRR_X_ds1_n, 0, 1, 5, 0, 0, 0},
    {718, "QSEED.DF", 0x4B, 0x19, DRR_X_Es1_n, 0, 3, 5, 37, 0, 0},
    {720, "REM64", 0x4B, 0x34, DRR_X_Es1_Es2_n, 0, 3, 5, 37, 0, 0},
    {721, "REM64.U", 0x4B, 0x35, DRR_X_Es1_Es2_n, 0, 3, 5, 37, 0, 0},
    {727, "RFH", 0x0D, 0x17, DSYS__, 0, 0, 12, 39, 0, 0},
    {779, "SHUFFLE", 0x8F, 0x07, DRC_X_ds1_c, 2, 1, 5, 0, 2, 0},
    {815, "ST.DD", 0x89, 0x19, DBO___pre_c_Qs1, 3, 1, 4, 4, 0, 16},
    {816, "ST.DD", 0x89, 0x29, DBO___base_offset_c_Qs1, 3, 0, 0, 4, 0, 16},
    {817, "ST.DD", 0x89, 0x09, DBO___post_c_Qs1, 3, 1, 4, 4, 0, 16},
    {859, "SUB.DF", 0x6B, 0x03, DRRR_X_Es3_Es1_n, 0, 3, 5, 37, 0, 0},
    {876, "SWAPMSK.W", 0x49, 0x12, DBO___pre_c_Es1, 3, 1, 1, 33, 0, 4},
    {877, "SWAPMSK.W", 0x49, 0x02, DBO___post_c_Es1, 3, 1, 1, 33, 0, 4},
    {878, "SWAPMSK.W", 0x49, 0x22, DBO___base_offset_c_Es1, 3, 1, 1, 33, 0, 4},
    {879, "SWAPMSK.W", 0x69, 0x12, DBO___circ_c_Es1, 3, 1, 1, 33, 0, 4},
    {880, "SWAPMSK.W", 0x69, 0x02, DBO___brev_Es1, 3, 1, 1, 33, 0, 4},
    {890, "ULTODF", 0x4B, 0x27, DRR_X_Es1_n, 0, 3, 5, 37, 0, 0},
    {893, "UTODF", 0x4B, 0x16, DRR_X_ds1_n, 0, 3, 5, 37, 0, 0},
    {895, "WAIT", 0x0D, 0x16, DSYS__, 0, 0, 0, 18, 0, 0},
};
// Two direct rows, for op1 0x4F and 0xCF, have no shared primary row (shared jumps from 0x4E to
// 0x50 and from 0xCE to 0xD0). Their decode rows carry secondary 0x00, and k_TC_18_sec mirrors
// them under key 0x0000. Every other addition in this set is reached through shared primary rows
// with secondary 1.
const instr_prim_row k_TC_18_prim[] = {
    // op1, secondary, op2 shift, op2 mask, virtual opcode
    {0x4F, 0, -1, -1, 512},  // MFDCR
    {0xCF, 0, -1, -1, 633},  // MTDCR
};
// Op1 0x4B uses three key bands here. Single-precision rows sit at 0x10xx, double-precision rows
// at 0x20xx, and plain integer rows such as MULP.B and POPCNT.W at 0x00xx. ABS.F and ABS.DF share
// decode secondary 0x30 and differ only by key, 0x1030 against 0x2030. Key 0x4B/0x2000 goes to
// CMP.DF, the key other sets give COP2RR, and this set has no COP2RR row. Key 0x4B/0x0022 gives
// POPCNT.W 716, where TC_162P gives POPCNT 715. CALLI adds key 1 under shared 0xDC, with shift 12
// and mask 0xF, beside JI at key 0. The .VM cache keys under 0x49 mirror the shared 0x89 cache
// keys. LD.DD and ST.DD, with LS size 16, take keys 0x09, 0x19 and 0x29.
const instr_sec_row k_TC_18_sec[] = {
    // op1, key, virtual opcode
    {0x4B, 0x2030,   3},  // ABS.DF
    {0x4B, 0x1030,   4},  // ABS.F
    {0x6B, 0x2002,  27},  // ADD.DF
    {0x49, 0x001E,  80},  // CACHEA.I.VM
    {0x49, 0x002E,  81},  // CACHEA.I.VM
    {0x49, 0x000E,  82},  // CACHEA.I.VM
    {0x49, 0x001C,  88},  // CACHEA.W.VM
    {0x49, 0x002C,  89},  // CACHEA.W.VM
    {0x49, 0x000C,  90},  // CACHEA.W.VM
    {0x49, 0x001D,  96},  // CACHEA.WI.VM
    {0x49, 0x002D,  97},  // CACHEA.WI.VM
    {0x49, 0x000D,  98},  // CACHEA.WI.VM
    {0x89, 0x001A,  99},  // CACHEI.I
    {0x89, 0x002A, 100},  // CACHEI.I
    {0x89, 0x000A, 101},  // CACHEI.I
    {0x49, 0x001A, 102},  // CACHEI.I.VM
    {0x49, 0x002A, 103},  // CACHEI.I.VM
    {0x49, 0x000A, 104},  // CACHEI.I.VM
    {0x49, 0x001B, 108},  // CACHEI.W.VM
    {0x49, 0x002B, 109},  // CACHEI.W.VM
    {0x49, 0x000B, 110},  // CACHEI.W.VM
    {0x49, 0x001F, 114},  // CACHEI.WI.VM
    {0x49, 0x002F, 115},  // CACHEI.WI.VM
    {0x49, 0x000F, 116},  // CACHEI.WI.VM
    {0xDC, 0x0001, 127},  // CALLI
    {0x4B, 0x2000, 138},  // CMP.DF
    {0x49, 0x0013, 140},  // CMPSWAP.W
    {0x49, 0x0023, 141},  // CMPSWAP.W
    {0x49, 0x0003, 142},  // CMPSWAP.W
    {0x69, 0x0013, 143},  // CMPSWAP.W
    {0x69, 0x0003, 144},  // CMPSWAP.W
    {0x4B, 0x0006, 149},  // CRC32.B
    {0x4B, 0x0003, 150},  // CRC32B.W
    {0x4B, 0x0007, 151},  // CRC32L.W
    {0x6B, 0x0001, 152},  // CRCN
    {0x4B, 0x2028, 159},  // DFTOF
    {0x4B, 0x2010, 160},  // DFTOI
    {0x4B, 0x2037, 161},  // DFTOIN
    {0x4B, 0x2013, 162},  // DFTOIZ
    {0x4B, 0x201A, 163},  // DFTOL
    {0x4B, 0x201B, 164},  // DFTOLZ
    {0x4B, 0x2012, 165},  // DFTOU
    {0x4B, 0x201E, 166},  // DFTOUL
    {0x4B, 0x201F, 167},  // DFTOULZ
    {0x4B, 0x2017, 168},  // DFTOUZ
    {0x4B, 0x2005, 172},  // DIV.DF
    {0x4B, 0x2020, 175},  // DIV64
    {0x4B, 0x2021, 176},  // DIV64.U
    {0x4B, 0x2029, 212},  // FTODF
    {0x4B, 0x1025, 213},  // FTOHP
    {0x4B, 0x1037, 215},  // FTOIN
    {0x4B, 0x1024, 226},  // HPTOF
    {0xAD, 0x0002, 227},  // HVCALL
    {0x4B, 0x2014, 241},  // ITODF
    {0x2D, 0x0013, 291},  // JRI
    {0x09, 0x0019, 340},  // LD.DD
    {0x09, 0x0029, 341},  // LD.DD
    {0x09, 0x0009, 342},  // LD.DD
    {0xC5, 0x0001, 392},  // LHA
    {0x0D, 0x0022, 396},  // LSYNC
    {0x4B, 0x2026, 410},  // LTODF
    {0x6B, 0x2006, 415},  // MADD.DF
    {0x4B, 0x2032, 505},  // MAX.DF
    {0x4B, 0x1032, 506},  // MAX.F
    {0x4F, 0x0000, 512},  // MFDCR
    {0x4B, 0x2033, 517},  // MIN.DF
    {0x4B, 0x1033, 518},  // MIN.F
    {0x6B, 0x2007, 546},  // MSUB.DF
    {0xCF, 0x0000, 633},  // MTDCR
    {0x4B, 0x2004, 639},  // MUL.DF
    {0x4B, 0x002B, 663},  // MULP.B
    {0x4B, 0x2031, 680},  // NEG.DF
    {0x4B, 0x1031, 681},  // NEG.F
    {0x4B, 0x0022, 716},  // POPCNT.W
    {0x4B, 0x2019, 718},  // QSEED.DF
    {0x4B, 0x2034, 720},  // REM64
    {0x4B, 0x2035, 721},  // REM64.U
    {0x0D, 0x0017, 727},  // RFH
    {0x8F, 0x0007, 779},  // SHUFFLE
    {0x89, 0x0019, 815},  // ST.DD
    {0x89, 0x0029, 816},  // ST.DD
    {0x89, 0x0009, 817},  // ST.DD
    {0x6B, 0x2003, 859},  // SUB.DF
    {0x49, 0x0012, 876},  // SWAPMSK.W
    {0x49, 0x0002, 877},  // SWAPMSK.W
    {0x49, 0x0022, 878},  // SWAPMSK.W
    {0x69, 0x0012, 879},  // SWAPMSK.W
    {0x69, 0x0002, 880},  // SWAPMSK.W
    {0x4B, 0x2027, 890},  // ULTODF
    {0x4B, 0x2016, 893},  // UTODF
    {0x0D, 0x0016, 895},  // WAIT
};

}  // namespace

const instr_table_set k_instr_set_shared = {
    k_shared_decode, sizeof(k_shared_decode) / sizeof(k_shared_decode[0]),
    k_shared_prim, sizeof(k_shared_prim) / sizeof(k_shared_prim[0]),
    k_shared_sec, sizeof(k_shared_sec) / sizeof(k_shared_sec[0])};
// The primary slot is nullptr with count 0 because every op1 this set touches (0x4B, 0x6B, 0xB3)
// already has a shared primary row with secondary 1. Its additions therefore live only in the
// decode and secondary arrays.
const instr_table_set k_instr_set_13_deriv = {
    k_13_deriv_decode, sizeof(k_13_deriv_decode) / sizeof(k_13_deriv_decode[0]),
    nullptr, 0,
    k_13_deriv_sec, sizeof(k_13_deriv_sec) / sizeof(k_13_deriv_sec[0])};
// Apart from the shared set, only this set and TC_18 fill all three slots. The fifteen primary
// rows here add new direct op1 values, and the secondary array both mirrors them under key 0 and
// adds keys under shared op1 rows.
const instr_table_set k_instr_set_tc16_deriv = {
    k_tc16_deriv_decode, sizeof(k_tc16_deriv_decode) / sizeof(k_tc16_deriv_decode[0]),
    k_tc16_deriv_prim, sizeof(k_tc16_deriv_prim) / sizeof(k_tc16_deriv_prim[0]),
    k_tc16_deriv_sec, sizeof(k_tc16_deriv_sec) / sizeof(k_tc16_deriv_sec[0])};
// The primary slot is empty: CACHEI.I is reached through the shared 0x89 row, and COP2RR and
// COP2RRR through the shared 0x4B and 0x6B rows.
const instr_table_set k_instr_set_TC_16 = {
    k_TC_16_decode, sizeof(k_TC_16_decode) / sizeof(k_TC_16_decode[0]),
    nullptr, 0,
    k_TC_16_sec, sizeof(k_TC_16_sec) / sizeof(k_TC_16_sec[0])};
// The primary slot is empty, since 0x0D, 0x49, 0x4B, 0x69, 0x6B and 0x89 all have shared primary
// rows with secondary 1.
const instr_table_set k_instr_set_TC_16P_BSTEP = {
    k_TC_16P_BSTEP_decode, sizeof(k_TC_16P_BSTEP_decode) / sizeof(k_TC_16P_BSTEP_decode[0]),
    nullptr, 0,
    k_TC_16P_BSTEP_sec, sizeof(k_TC_16P_BSTEP_sec) / sizeof(k_TC_16P_BSTEP_sec[0])};
// The primary slot is empty. LHA under 0xC5 and SHUFFLE under 0x8F also go through shared primary
// rows with secondary 1, alongside the op1 values TC_16P_BSTEP uses.
const instr_table_set k_instr_set_TC_162P = {
    k_TC_162P_decode, sizeof(k_TC_162P_decode) / sizeof(k_TC_162P_decode[0]),
    nullptr, 0,
    k_TC_162P_sec, sizeof(k_TC_162P_sec) / sizeof(k_TC_162P_sec[0])};
// This set has a primary array because 0x4F and 0xCF have no shared primary row. All its other
// rows, including the keys added under shared op1 values such as 0x09, 0x2D and 0xDC, work through
// its secondary array.
const instr_table_set k_instr_set_TC_18 = {
    k_TC_18_decode, sizeof(k_TC_18_decode) / sizeof(k_TC_18_decode[0]),
    k_TC_18_prim, sizeof(k_TC_18_prim) / sizeof(k_TC_18_prim[0]),
    k_TC_18_sec, sizeof(k_TC_18_sec) / sizeof(k_TC_18_sec[0])};
