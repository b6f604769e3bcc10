// keyopen (and keyopen2): keys on the command line open the files, folders and addresses
// listed for them; without a command line, the editor of its keyword list.
#include "tools/keyopen/keyopen_launch.h"
#include "tools/keyword_list/keyword_program.h"

int main(int argc, char** argv) {
    return keywordlist::RunKeywordProgram(argc, argv, keyopen::Program(), keyopen::KeyopenLaunch);
}
