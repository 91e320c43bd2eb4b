#ifndef DECODER_GEN_FCT_H
#define DECODER_GEN_FCT_H

// Kept by hand with the rows of instructionblock_static.cpp (no script writes this file);
// tests/instr_decoder checks them through the decode states and texts of recorded words.

// One line per operand format, in the order of tricore_decode_functions:
//   X(operation name, print format, print arguments...)
// The includer defines X and the argument names DEC_MNEM (mnemonic), DEC_DEST (text of
// the written register), DEC_RA/RB/RC/RD (register fields), DEC_DISPL, DEC_I1/I2/I3
// (constants) and DEC_SIZE (access size).
//
// A few formats print their operands as the instruction uses them rather than in the order
// of their names: the 16-bit loads and stores relative to A10 (SC_*base_offset10*) print the
// byte offset (DEC_DISPL, four times the field), and the 16-bit conditional moves and adds
// (SRC___d15_ds1_c, SRR___d15_ds1_ds2) print the register they write, D[a], before D15.
#define DECODER_GEN_FCT_LIST(X) \
    X(AA_INVALID, "%s", DEC_MNEM) \
    X(ABS_X_c, "%s %s, 0x%x", DEC_MNEM, DEC_DEST, DEC_DISPL) \
    X(ABS___c, "%s 0x%x", DEC_MNEM, DEC_DISPL) \
    X(ABS___c_Es1, "%s 0x%x, E%u", DEC_MNEM, DEC_DISPL, DEC_RA) \
    X(ABS___c_Ps1, "%s 0x%x, P%u", DEC_MNEM, DEC_DISPL, DEC_RA) \
    X(ABS___c_as1, "%s 0x%x, A%u", DEC_MNEM, DEC_DISPL, DEC_RA) \
    X(ABS___c_ds1, "%s 0x%x, D%u", DEC_MNEM, DEC_DISPL, DEC_RA) \
    X(ABSB___c_c_c, "%s 0x%x, 0x%x, 0x%x", DEC_MNEM, DEC_DISPL, DEC_I1, DEC_I2) \
    X(B___c, "%s 0x%x", DEC_MNEM, DEC_DISPL) \
    X(B___c_asp_alink, "%s 0x%x", DEC_MNEM, DEC_DISPL) \
    X(BIT_X_ds1_bit_ds2_bit, "%s %s, D%u, 0x%x, D%u, 0x%x", DEC_MNEM, DEC_DEST, DEC_RA, DEC_I1, DEC_RB, DEC_I2) \
    X(BIT___dd_ds1_bit_ds2_bit, "%s D%u, D%u, 0x%x, D%u, 0x%x", DEC_MNEM, DEC_RC, DEC_RA, DEC_I1, DEC_RB, DEC_I2) \
    X(BO_X_base_offset_c, "%s %s, [A%u], 0x%x", DEC_MNEM, DEC_DEST, DEC_RB, DEC_DISPL) \
    X(BO_X_brev, "%s %s, [P%u+r]", DEC_MNEM, DEC_DEST, DEC_RB) \
    X(BO_X_circ_c, "%s %s, [P%u+c], 0x%x", DEC_MNEM, DEC_DEST, DEC_RB, DEC_DISPL) \
    X(BO_X_index, "%s %s, [P%u+i]", DEC_MNEM, DEC_DEST, DEC_RB) \
    X(BO_X_post_c, "%s %s, [A%u+]%u, 0x%x", DEC_MNEM, DEC_DEST, DEC_RB, DEC_SIZE, DEC_DISPL) \
    X(BO_X_pre_c, "%s %s, [+A%u], 0x%x", DEC_MNEM, DEC_DEST, DEC_RB, DEC_DISPL) \
    X(BO___base_offset_c, "%s [A%u], 0x%x", DEC_MNEM, DEC_RB, DEC_DISPL) \
    X(BO___base_offset_c_Es1, "%s [A%u], 0x%x, E%u", DEC_MNEM, DEC_RB, DEC_DISPL, DEC_RA) \
    X(BO___base_offset_c_Ps1, "%s [A%u], 0x%x, P%u", DEC_MNEM, DEC_RB, DEC_DISPL, DEC_RA) \
    X(BO___base_offset_c_Qs1, "%s [A%u], 0x%x, Q%u", DEC_MNEM, DEC_RB, DEC_DISPL, DEC_RA) \
    X(BO___base_offset_c_as1, "%s [A%u], 0x%x, A%u", DEC_MNEM, DEC_RB, DEC_DISPL, DEC_RA) \
    X(BO___base_offset_c_ds1, "%s [A%u], 0x%x, D%u", DEC_MNEM, DEC_RB, DEC_DISPL, DEC_RA) \
    X(BO___brev, "%s [P%u+r]", DEC_MNEM, DEC_RB) \
    X(BO___brev_Es1, "%s [P%u+r], E%u", DEC_MNEM, DEC_RB, DEC_RA) \
    X(BO___brev_Ps1, "%s [P%u+r], P%u", DEC_MNEM, DEC_RB, DEC_RA) \
    X(BO___brev_Qs1, "%s [P%u+r], Q%u", DEC_MNEM, DEC_RB, DEC_RA) \
    X(BO___brev_as1, "%s [P%u+r], A%u", DEC_MNEM, DEC_RB, DEC_RA) \
    X(BO___brev_ds1, "%s [P%u+r], D%u", DEC_MNEM, DEC_RB, DEC_RA) \
    X(BO___circ_c, "%s [P%u+c], 0x%x", DEC_MNEM, DEC_RB, DEC_DISPL) \
    X(BO___circ_c_Es1, "%s [P%u+c], 0x%x, E%u", DEC_MNEM, DEC_RB, DEC_DISPL, DEC_RA) \
    X(BO___circ_c_Ps1, "%s [P%u+c], 0x%x, P%u", DEC_MNEM, DEC_RB, DEC_DISPL, DEC_RA) \
    X(BO___circ_c_Qs1, "%s [P%u+c], 0x%x, Q%u", DEC_MNEM, DEC_RB, DEC_DISPL, DEC_RA) \
    X(BO___circ_c_as1, "%s [P%u+c], 0x%x, A%u", DEC_MNEM, DEC_RB, DEC_DISPL, DEC_RA) \
    X(BO___circ_c_ds1, "%s [P%u+c], 0x%x, D%u", DEC_MNEM, DEC_RB, DEC_DISPL, DEC_RA) \
    X(BO___index, "%s [P%u+i]", DEC_MNEM, DEC_RB) \
    X(BO___index_Es1, "%s [P%u+i], E%u", DEC_MNEM, DEC_RB, DEC_RA) \
    X(BO___index_Ps1, "%s [P%u+i], P%u", DEC_MNEM, DEC_RB, DEC_RA) \
    X(BO___index_Qs1, "%s [P%u+i], Q%u", DEC_MNEM, DEC_RB, DEC_RA) \
    X(BO___index_as1, "%s [P%u+i], A%u", DEC_MNEM, DEC_RB, DEC_RA) \
    X(BO___index_ds1, "%s [P%u+i], D%u", DEC_MNEM, DEC_RB, DEC_RA) \
    X(BO___post_c, "%s [A%u+]%u, 0x%x", DEC_MNEM, DEC_RB, DEC_SIZE, DEC_DISPL) \
    X(BO___post_c_Es1, "%s [A%u+]%u, 0x%x, E%u", DEC_MNEM, DEC_RB, DEC_SIZE, DEC_DISPL, DEC_RA) \
    X(BO___post_c_Ps1, "%s [A%u+]%u, 0x%x, P%u", DEC_MNEM, DEC_RB, DEC_SIZE, DEC_DISPL, DEC_RA) \
    X(BO___post_c_Qs1, "%s [A%u+]%u, 0x%x, Q%u", DEC_MNEM, DEC_RB, DEC_SIZE, DEC_DISPL, DEC_RA) \
    X(BO___post_c_as1, "%s [A%u+]%u, 0x%x, A%u", DEC_MNEM, DEC_RB, DEC_SIZE, DEC_DISPL, DEC_RA) \
    X(BO___post_c_ds1, "%s [A%u+]%u, 0x%x, D%u", DEC_MNEM, DEC_RB, DEC_SIZE, DEC_DISPL, DEC_RA) \
    X(BO___pre_c, "%s [+A%u], 0x%x", DEC_MNEM, DEC_RB, DEC_DISPL) \
    X(BO___pre_c_Es1, "%s [+A%u], 0x%x, E%u", DEC_MNEM, DEC_RB, DEC_DISPL, DEC_RA) \
    X(BO___pre_c_Ps1, "%s [+A%u], 0x%x, P%u", DEC_MNEM, DEC_RB, DEC_DISPL, DEC_RA) \
    X(BO___pre_c_Qs1, "%s [+A%u], 0x%x, Q%u", DEC_MNEM, DEC_RB, DEC_DISPL, DEC_RA) \
    X(BO___pre_c_as1, "%s [+A%u], 0x%x, A%u", DEC_MNEM, DEC_RB, DEC_DISPL, DEC_RA) \
    X(BO___pre_c_ds1, "%s [+A%u], 0x%x, D%u", DEC_MNEM, DEC_RB, DEC_DISPL, DEC_RA) \
    X(BOL_X_base_offset_c, "%s %s, [A%u], 0x%x", DEC_MNEM, DEC_DEST, DEC_RB, DEC_DISPL) \
    X(BOL___base_offset_c_as1, "%s [A%u], 0x%x, A%u", DEC_MNEM, DEC_RB, DEC_DISPL, DEC_RA) \
    X(BOL___base_offset_c_ds1, "%s [A%u], 0x%x, D%u", DEC_MNEM, DEC_RB, DEC_DISPL, DEC_RA) \
    X(BRC___ds1_c_c, "%s D%u, 0x%x, 0x%x", DEC_MNEM, DEC_RA, DEC_I1, DEC_DISPL) \
    X(BRN___ds1_bit_c, "%s D%u, 0x%x, 0x%x", DEC_MNEM, DEC_RA, DEC_I1, DEC_DISPL) \
    X(BRR___as1_as2_c, "%s A%u, A%u, 0x%x", DEC_MNEM, DEC_RA, DEC_RB, DEC_DISPL) \
    X(BRR___as1_c, "%s A%u, 0x%x", DEC_MNEM, DEC_RA, DEC_DISPL) \
    X(BRR___as2_c, "%s A%u, 0x%x", DEC_MNEM, DEC_RB, DEC_DISPL) \
    X(BRR___c, "%s 0x%x", DEC_MNEM, DEC_DISPL) \
    X(BRR___ds1_ds2_c, "%s D%u, D%u, 0x%x", DEC_MNEM, DEC_RA, DEC_RB, DEC_DISPL) \
    X(RC_X_ds1_c, "%s %s, D%u, 0x%x", DEC_MNEM, DEC_DEST, DEC_RA, DEC_I1) \
    X(RC___c, "%s 0x%x", DEC_MNEM, DEC_I1) \
    X(RC___dd_ds1_c, "%s D%u, D%u, 0x%x", DEC_MNEM, DEC_RC, DEC_RA, DEC_I1) \
    X(RCPW_X_c_c_c, "%s %s, 0x%x, 0x%x, 0x%x", DEC_MNEM, DEC_DEST, DEC_I1, DEC_I2, DEC_I3) \
    X(RCPW_X_ds1_c_c_c, "%s %s, D%u, 0x%x, 0x%x, 0x%x", DEC_MNEM, DEC_DEST, DEC_RA, DEC_I1, DEC_I2, DEC_I3) \
    X(RCR_X_Es3_ds1_c, "%s %s, E%u, D%u, 0x%x", DEC_MNEM, DEC_DEST, DEC_RD, DEC_RA, DEC_I1) \
    X(RCR_X_ds3_ds1_c, "%s %s, D%u, D%u, 0x%x", DEC_MNEM, DEC_DEST, DEC_RD, DEC_RA, DEC_I1) \
    X(RCRR_X_ds1_c_Es3, "%s %s, D%u, 0x%x, E%u", DEC_MNEM, DEC_DEST, DEC_RA, DEC_I1, DEC_RD) \
    X(RCRW_X_c_ds3_c, "%s %s, 0x%x, D%u, 0x%x", DEC_MNEM, DEC_DEST, DEC_I1, DEC_RD, DEC_I2) \
    X(RCRW_X_ds1_c_ds3_c, "%s %s, D%u, 0x%x, D%u, 0x%x", DEC_MNEM, DEC_DEST, DEC_RA, DEC_I1, DEC_RD, DEC_I2) \
    X(RLC_X_as1_c, "%s %s, A%u, 0x%x", DEC_MNEM, DEC_DEST, DEC_RA, DEC_I1) \
    X(RLC_X_c, "%s %s, 0x%x", DEC_MNEM, DEC_DEST, DEC_I1) \
    X(RLC_X_ds1_c, "%s %s, D%u, 0x%x", DEC_MNEM, DEC_DEST, DEC_RA, DEC_I1) \
    X(RLC___c_Es1, "%s 0x%x, E%u", DEC_MNEM, DEC_I1, DEC_RA) \
    X(RLC___c_ds1, "%s 0x%x, D%u", DEC_MNEM, DEC_I1, DEC_RA) \
    X(RR_X_Es1_Es2_n, "%s %s, E%u, E%u", DEC_MNEM, DEC_DEST, DEC_RA, DEC_RB) \
    X(RR_X_Es1_n, "%s %s, E%u", DEC_MNEM, DEC_DEST, DEC_RA) \
    X(RR_X_as1, "%s %s, A%u", DEC_MNEM, DEC_DEST, DEC_RA) \
    X(RR_X_as1_as2, "%s %s, A%u, A%u", DEC_MNEM, DEC_DEST, DEC_RA, DEC_RB) \
    X(RR_X_as2, "%s %s, A%u", DEC_MNEM, DEC_DEST, DEC_RB) \
    X(RR_X_as2_ds1, "%s %s, A%u, D%u", DEC_MNEM, DEC_DEST, DEC_RB, DEC_RA) \
    X(RR_X_as2_ds1_c, "%s %s, A%u, D%u, 0x%x", DEC_MNEM, DEC_DEST, DEC_RB, DEC_RA, DEC_I1) \
    X(RR_X_ds1, "%s %s, D%u", DEC_MNEM, DEC_DEST, DEC_RA) \
    X(RR_X_ds1_ds2, "%s %s, D%u, D%u", DEC_MNEM, DEC_DEST, DEC_RA, DEC_RB) \
    X(RR_X_ds1_ds2_n, "%s %s, D%u, D%u", DEC_MNEM, DEC_DEST, DEC_RA, DEC_RB) \
    X(RR_X_ds1_n, "%s %s, D%u", DEC_MNEM, DEC_DEST, DEC_RA) \
    X(RR_X_ds2, "%s %s, D%u", DEC_MNEM, DEC_DEST, DEC_RB) \
    X(RR__, "%s", DEC_MNEM) \
    X(RR___Es1, "%s E%u", DEC_MNEM, DEC_RA) \
    X(RR___as1, "%s A%u", DEC_MNEM, DEC_RA) \
    X(RR___as1_asp_alink, "%s A%u", DEC_MNEM, DEC_RA) \
    X(RR___dd_ds1_ds2, "%s D%u, D%u, D%u", DEC_MNEM, DEC_RC, DEC_RA, DEC_RB) \
    X(RR___ds1, "%s D%u", DEC_MNEM, DEC_RA) \
    X(RR___ds1_ds2_n, "%s D%u, D%u", DEC_MNEM, DEC_RA, DEC_RB) \
    X(RR___ds1_n, "%s D%u", DEC_MNEM, DEC_RA) \
    X(RR1_X_ds1_ds2_c, "%s %s, D%u, D%u, 0x%x", DEC_MNEM, DEC_DEST, DEC_RA, DEC_RB, DEC_I1) \
    X(RR1_X_ds1_ds2_l_c, "%s %s, D%u, D%uL, 0x%x", DEC_MNEM, DEC_DEST, DEC_RA, DEC_RB, DEC_I1) \
    X(RR1_X_ds1_ds2_ll_c, "%s %s, D%u, D%uLL, 0x%x", DEC_MNEM, DEC_DEST, DEC_RA, DEC_RB, DEC_I1) \
    X(RR1_X_ds1_ds2_lu_c, "%s %s, D%u, D%uLU, 0x%x", DEC_MNEM, DEC_DEST, DEC_RA, DEC_RB, DEC_I1) \
    X(RR1_X_ds1_ds2_u_c, "%s %s, D%u, D%uU, 0x%x", DEC_MNEM, DEC_DEST, DEC_RA, DEC_RB, DEC_I1) \
    X(RR1_X_ds1_ds2_ul_c, "%s %s, D%u, D%uUL, 0x%x", DEC_MNEM, DEC_DEST, DEC_RA, DEC_RB, DEC_I1) \
    X(RR1_X_ds1_ds2_uu_c, "%s %s, D%u, D%uUU, 0x%x", DEC_MNEM, DEC_DEST, DEC_RA, DEC_RB, DEC_I1) \
    X(RR1_X_ds1_l_ds2_l_c, "%s %s, D%uL, D%uL, 0x%x", DEC_MNEM, DEC_DEST, DEC_RA, DEC_RB, DEC_I1) \
    X(RR1_X_ds1_u_ds2_u_c, "%s %s, D%uU, D%uU, 0x%x", DEC_MNEM, DEC_DEST, DEC_RA, DEC_RB, DEC_I1) \
    X(RR2_X_ds1_ds2, "%s %s, D%u, D%u", DEC_MNEM, DEC_DEST, DEC_RA, DEC_RB) \
    X(RRPW_X_ds1_c_c, "%s %s, D%u, 0x%x, 0x%x", DEC_MNEM, DEC_DEST, DEC_RA, DEC_I1, DEC_I2) \
    X(RRPW_X_ds1_ds2_c, "%s %s, D%u, D%u, 0x%x", DEC_MNEM, DEC_DEST, DEC_RA, DEC_RB, DEC_I1) \
    X(RRPW_X_ds1_ds2_c_c, "%s %s, D%u, D%u, 0x%x, 0x%x", DEC_MNEM, DEC_DEST, DEC_RA, DEC_RB, DEC_I1, DEC_I2) \
    X(RRPW_X_ds2_c_c, "%s %s, D%u, 0x%x, 0x%x", DEC_MNEM, DEC_DEST, DEC_RB, DEC_I1, DEC_I2) \
    X(RRR_X_Es3_Es1_Es2_n, "%s %s, E%u, E%u, E%u", DEC_MNEM, DEC_DEST, DEC_RD, DEC_RA, DEC_RB) \
    X(RRR_X_Es3_Es1_n, "%s %s, E%u, E%u", DEC_MNEM, DEC_DEST, DEC_RD, DEC_RA) \
    X(RRR_X_Es3_ds1_ds2_n, "%s %s, E%u, D%u, D%u", DEC_MNEM, DEC_DEST, DEC_RD, DEC_RA, DEC_RB) \
    X(RRR_X_Es3_ds1_n, "%s %s, E%u, D%u", DEC_MNEM, DEC_DEST, DEC_RD, DEC_RA) \
    X(RRR_X_Es3_ds2_n, "%s %s, E%u, D%u", DEC_MNEM, DEC_DEST, DEC_RD, DEC_RB) \
    X(RRR_X_ds3_ds1_ds2, "%s %s, D%u, D%u, D%u", DEC_MNEM, DEC_DEST, DEC_RD, DEC_RA, DEC_RB) \
    X(RRR_X_ds3_ds1_ds2_n, "%s %s, D%u, D%u, D%u", DEC_MNEM, DEC_DEST, DEC_RD, DEC_RA, DEC_RB) \
    X(RRR_X_ds3_ds1_n, "%s %s, D%u, D%u", DEC_MNEM, DEC_DEST, DEC_RD, DEC_RA) \
    X(RRR1_X_Es3_ds1_ds2_c, "%s %s, E%u, D%u, D%u, 0x%x", DEC_MNEM, DEC_DEST, DEC_RD, DEC_RA, DEC_RB, DEC_I1) \
    X(RRR1_X_Es3_ds1_ds2_l_c, "%s %s, E%u, D%u, D%uL, 0x%x", DEC_MNEM, DEC_DEST, DEC_RD, DEC_RA, DEC_RB, DEC_I1) \
    X(RRR1_X_Es3_ds1_ds2_ll_c, "%s %s, E%u, D%u, D%uLL, 0x%x", DEC_MNEM, DEC_DEST, DEC_RD, DEC_RA, DEC_RB, DEC_I1) \
    X(RRR1_X_Es3_ds1_ds2_lu_c, "%s %s, E%u, D%u, D%uLU, 0x%x", DEC_MNEM, DEC_DEST, DEC_RD, DEC_RA, DEC_RB, DEC_I1) \
    X(RRR1_X_Es3_ds1_ds2_u_c, "%s %s, E%u, D%u, D%uU, 0x%x", DEC_MNEM, DEC_DEST, DEC_RD, DEC_RA, DEC_RB, DEC_I1) \
    X(RRR1_X_Es3_ds1_ds2_ul_c, "%s %s, E%u, D%u, D%uUL, 0x%x", DEC_MNEM, DEC_DEST, DEC_RD, DEC_RA, DEC_RB, DEC_I1) \
    X(RRR1_X_Es3_ds1_ds2_uu_c, "%s %s, E%u, D%u, D%uUU, 0x%x", DEC_MNEM, DEC_DEST, DEC_RD, DEC_RA, DEC_RB, DEC_I1) \
    X(RRR1_X_Es3_ds1_l_ds2_l_c, "%s %s, E%u, D%uL, D%uL, 0x%x", DEC_MNEM, DEC_DEST, DEC_RD, DEC_RA, DEC_RB, DEC_I1) \
    X(RRR1_X_Es3_ds1_u_ds2_u_c, "%s %s, E%u, D%uU, D%uU, 0x%x", DEC_MNEM, DEC_DEST, DEC_RD, DEC_RA, DEC_RB, DEC_I1) \
    X(RRR1_X_ds3_ds1_ds2_c, "%s %s, D%u, D%u, D%u, 0x%x", DEC_MNEM, DEC_DEST, DEC_RD, DEC_RA, DEC_RB, DEC_I1) \
    X(RRR1_X_ds3_ds1_ds2_l_c, "%s %s, D%u, D%u, D%uL, 0x%x", DEC_MNEM, DEC_DEST, DEC_RD, DEC_RA, DEC_RB, DEC_I1) \
    X(RRR1_X_ds3_ds1_ds2_ll_c, "%s %s, D%u, D%u, D%uLL, 0x%x", DEC_MNEM, DEC_DEST, DEC_RD, DEC_RA, DEC_RB, DEC_I1) \
    X(RRR1_X_ds3_ds1_ds2_lu_c, "%s %s, D%u, D%u, D%uLU, 0x%x", DEC_MNEM, DEC_DEST, DEC_RD, DEC_RA, DEC_RB, DEC_I1) \
    X(RRR1_X_ds3_ds1_ds2_u_c, "%s %s, D%u, D%u, D%uU, 0x%x", DEC_MNEM, DEC_DEST, DEC_RD, DEC_RA, DEC_RB, DEC_I1) \
    X(RRR1_X_ds3_ds1_ds2_ul_c, "%s %s, D%u, D%u, D%uUL, 0x%x", DEC_MNEM, DEC_DEST, DEC_RD, DEC_RA, DEC_RB, DEC_I1) \
    X(RRR1_X_ds3_ds1_ds2_uu_c, "%s %s, D%u, D%u, D%uUU, 0x%x", DEC_MNEM, DEC_DEST, DEC_RD, DEC_RA, DEC_RB, DEC_I1) \
    X(RRR1_X_ds3_ds1_l_ds2_l_c, "%s %s, D%u, D%uL, D%uL, 0x%x", DEC_MNEM, DEC_DEST, DEC_RD, DEC_RA, DEC_RB, DEC_I1) \
    X(RRR1_X_ds3_ds1_u_ds2_u_c, "%s %s, D%u, D%uU, D%uU, 0x%x", DEC_MNEM, DEC_DEST, DEC_RD, DEC_RA, DEC_RB, DEC_I1) \
    X(RRR2_X_Es3_ds1_ds2, "%s %s, E%u, D%u, D%u", DEC_MNEM, DEC_DEST, DEC_RD, DEC_RA, DEC_RB) \
    X(RRR2_X_ds3_ds1_ds2, "%s %s, D%u, D%u, D%u", DEC_MNEM, DEC_DEST, DEC_RD, DEC_RA, DEC_RB) \
    X(RRRR_X_ds1_Es3, "%s %s, D%u, E%u", DEC_MNEM, DEC_DEST, DEC_RA, DEC_RD) \
    X(RRRR_X_ds1_ds2_Es3, "%s %s, D%u, D%u, E%u", DEC_MNEM, DEC_DEST, DEC_RA, DEC_RB, DEC_RD) \
    X(RRRR_X_ds1_ds2_ds3, "%s %s, D%u, D%u, D%u", DEC_MNEM, DEC_DEST, DEC_RA, DEC_RB, DEC_RD) \
    X(RRRW_X_ds1_ds2_ds3_c, "%s %s, D%u, D%u, D%u, 0x%x", DEC_MNEM, DEC_DEST, DEC_RA, DEC_RB, DEC_RD, DEC_I1) \
    X(RRRW_X_ds1_ds3_c, "%s %s, D%u, D%u, 0x%x", DEC_MNEM, DEC_DEST, DEC_RA, DEC_RD, DEC_I1) \
    X(RRRW_X_ds2_ds3_c, "%s %s, D%u, D%u, 0x%x", DEC_MNEM, DEC_DEST, DEC_RB, DEC_RD, DEC_I1) \
    X(SB___c, "%s 0x%x", DEC_MNEM, DEC_DISPL) \
    X(SB___d15_c, "%s D15, 0x%x", DEC_MNEM, DEC_DISPL) \
    X(SBC___d15_c_c, "%s D15, 0x%x, 0x%x", DEC_MNEM, DEC_I1, DEC_DISPL) \
    X(SBR___as2_c, "%s A%u, 0x%x", DEC_MNEM, DEC_RB, DEC_DISPL) \
    X(SBR___d15_ds2_c, "%s D15, D%u, 0x%x", DEC_MNEM, DEC_RB, DEC_DISPL) \
    X(SBR___ds2_c, "%s D%u, 0x%x", DEC_MNEM, DEC_RB, DEC_DISPL) \
    X(SBRN___d15_bit_c, "%s D15, 0x%x, 0x%x", DEC_MNEM, DEC_I1, DEC_DISPL) \
    X(SC_Xa15_base_offset10_c, "%s A15, [A10], 0x%x", DEC_MNEM, DEC_DISPL) \
    X(SC_Xd15_base_offset10_c, "%s D15, [A10], 0x%x", DEC_MNEM, DEC_DISPL) \
    X(SC_Xd15_c, "%s D15, 0x%x", DEC_MNEM, DEC_I1) \
    X(SC___asp_c, "%s A10, 0x%x", DEC_MNEM, DEC_I1) \
    X(SC___base_offset10_c_a15, "%s [A10], 0x%x, A15", DEC_MNEM, DEC_DISPL) \
    X(SC___base_offset10_c_d15, "%s [A10], 0x%x, D15", DEC_MNEM, DEC_DISPL) \
    X(SC___c, "%s 0x%x", DEC_MNEM, DEC_I1) \
    X(SC___d15_c, "%s D15, 0x%x", DEC_MNEM, DEC_I1) \
    X(SLR_X_base_offset, "%s %s, [A%u]", DEC_MNEM, DEC_DEST, DEC_RB) \
    X(SLR_X_impl_post, "%s %s, [A%u+]%u", DEC_MNEM, DEC_DEST, DEC_RB, DEC_SIZE) \
    X(SLRO_X_base_offset15_c, "%s %s, [A15], 0x%x", DEC_MNEM, DEC_DEST, DEC_DISPL) \
    X(SR__, "%s", DEC_MNEM) \
    X(SR___as1, "%s A%u", DEC_MNEM, DEC_RA) \
    X(SR___asp_alink, "%s", DEC_MNEM) \
    X(SR___ds1, "%s D%u", DEC_MNEM, DEC_RA) \
    X(SRC_X_c, "%s %s, 0x%x", DEC_MNEM, DEC_DEST, DEC_I1) \
    X(SRC_X_d15_c, "%s %s, D15, 0x%x", DEC_MNEM, DEC_DEST, DEC_I1) \
    X(SRC_Xd15_ds1_c, "%s D15, D%u, 0x%x", DEC_MNEM, DEC_RA, DEC_I1) \
    X(SRC___as1_c, "%s A%u, 0x%x", DEC_MNEM, DEC_RA, DEC_I1) \
    X(SRC___d15_ds1_c, "%s D%u, D15, 0x%x", DEC_MNEM, DEC_RA, DEC_I1) \
    X(SRC___ds1_c, "%s D%u, 0x%x", DEC_MNEM, DEC_RA, DEC_I1) \
    X(SRO_Xa15_base_offset_c, "%s A15, [A%u], 0x%x", DEC_MNEM, DEC_RB, DEC_DISPL) \
    X(SRO_Xd15_base_offset_c, "%s D15, [A%u], 0x%x", DEC_MNEM, DEC_RB, DEC_DISPL) \
    X(SRO___base_offset_c_a15, "%s [A%u], 0x%x, A15", DEC_MNEM, DEC_RB, DEC_DISPL) \
    X(SRO___base_offset_c_d15, "%s [A%u], 0x%x, D15", DEC_MNEM, DEC_RB, DEC_DISPL) \
    X(SRR_X_as2, "%s %s, A%u", DEC_MNEM, DEC_DEST, DEC_RB) \
    X(SRR_X_d15_ds2, "%s %s, D15, D%u", DEC_MNEM, DEC_DEST, DEC_RB) \
    X(SRR_X_ds2, "%s %s, D%u", DEC_MNEM, DEC_DEST, DEC_RB) \
    X(SRR_Xd15_ds1_ds2, "%s D15, D%u, D%u", DEC_MNEM, DEC_RA, DEC_RB) \
    X(SRR___as1_as2, "%s A%u, A%u", DEC_MNEM, DEC_RA, DEC_RB) \
    X(SRR___d15_ds1_ds2, "%s D%u, D15, D%u", DEC_MNEM, DEC_RA, DEC_RB) \
    X(SRR___ds1_ds2, "%s D%u, D%u", DEC_MNEM, DEC_RA, DEC_RB) \
    X(SRRS_X_as2_d15_c, "%s %s, A%u, D15, 0x%x", DEC_MNEM, DEC_DEST, DEC_RB, DEC_I1) \
    X(SSR___base_offset_as1, "%s [A%u], A%u", DEC_MNEM, DEC_RB, DEC_RA) \
    X(SSR___base_offset_ds1, "%s [A%u], D%u", DEC_MNEM, DEC_RB, DEC_RA) \
    X(SSR___impl_post_as1, "%s [A%u+]%u, A%u", DEC_MNEM, DEC_RB, DEC_SIZE, DEC_RA) \
    X(SSR___impl_post_ds1, "%s [A%u+]%u, D%u", DEC_MNEM, DEC_RB, DEC_SIZE, DEC_RA) \
    X(SSRO___base_offset15_c_as1, "%s [A15], 0x%x, A%u", DEC_MNEM, DEC_DISPL, DEC_RA) \
    X(SSRO___base_offset15_c_ds1, "%s [A15], 0x%x, D%u", DEC_MNEM, DEC_DISPL, DEC_RA) \
    X(SYS_X, "%s %s", DEC_MNEM, DEC_DEST) \
    X(SYS__, "%s", DEC_MNEM) \
    X(SYS___asp_alink, "%s", DEC_MNEM) \
    X(SYS___ds1, "%s D%u", DEC_MNEM, DEC_RA) \


#endif
