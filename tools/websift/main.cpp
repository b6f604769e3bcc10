// websift: a keyword and a query on the command line open the search addresses listed
// for the keyword; without a command line, the editor of its keyword list.
#include "tools/keyword_list/keyword_program.h"
#include "tools/websift/websift_launch.h"

int main(int argc, char** argv) {
    return keywordlist::RunKeywordProgram(argc, argv, websift::Program(), websift::WebsiftLaunch);
}
