# Compiles two tiny sources with the flags of the system's folders: text that GBK holds becomes
# its GBK bytes, and a character GBK cannot hold stops the build with the file and line named.
# Run with -DCXX=<compiler> -DFLAGS="<flags>" -DWORK=<scratch directory>.
separate_arguments(flags UNIX_COMMAND "${FLAGS}")
file(MAKE_DIRECTORY "${WORK}")

file(WRITE "${WORK}/gbk_ok.cpp" [=[
// 启 is C6 F4 in GBK, the full-width colon A3 BA.
static_assert(sizeof("启动中：") == 9);
static_assert("启"[0] == '\xC6' && "启"[1] == '\xF4');
static_assert("：\x41"[0] == '\xA3' && "：\x41"[1] == '\xBA' && "：\x41"[2] == 'A');
]=])
execute_process(COMMAND "${CXX}" ${flags} -fsyntax-only "${WORK}/gbk_ok.cpp"
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "text that GBK holds did not compile to GBK bytes:\n${err}")
endif()

file(WRITE "${WORK}/gbk_bad.cpp" [=[
const char* fine = "资料读取中";
const char* hangul = "가";
]=])
execute_process(COMMAND "${CXX}" ${flags} -fsyntax-only "${WORK}/gbk_bad.cpp"
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(FATAL_ERROR "a character GBK cannot hold compiled")
endif()
if(NOT err MATCHES "gbk_bad\\.cpp:2:[0-9]+: error: converting to execution character set")
  message(FATAL_ERROR "the compiler did not name the line of the bad character:\n${err}")
endif()
message(STATUS "GBK text compiles to GBK bytes; an unencodable character fails at gbk_bad.cpp:2")
