// The program the flow and message-record tests share: a main that loops once, calls f1 and
// goes on with what each test needs.
#pragma once

#include "tc_program.h"

namespace antest {

// main: 00 mov32, 04 mov32, 08 mov16, 0A mov16, 0C mov32, 10 JNE -> 00 (displacement -16),
//       14 CALL f1, 18 mov16, then what rest_of_main puts from 1A on
// f1:   40 mov16, 42 mov32, 46 RET16
template <class RestOfMain>
tcprog::Asm mainCallingF1(uint32_t code, RestOfMain rest_of_main)
{
    using namespace tcprog;
    Asm a(code);
    a.func_begin("main");
    a.w(mov32(1, 0x10));
    a.w(mov32(2, 0x20));
    a.w16(mov16(3, 1));
    a.w16(mov16(4, 2));
    a.w(mov32(5, 0x30));
    a.w(jne32(a.pc(), code));
    a.w(call32(a.pc(), code + 0x40));
    a.w16(mov16(6, 3));
    rest_of_main(a);
    a.func_end();
    a.pad_to(code + 0x40);
    a.func_begin("f1");
    a.w16(mov16(1, 4));
    a.w(mov32(7, 0x40));
    a.w16(RET16);
    a.func_end();
    return a;
}

}  // namespace antest
