/*
 * Holds the English texts of the program's failure messages, one entry each, where {} marks a
 * value filled in when the message is shown. The German table lists its texts in the same order,
 * so an entry's place, not its wording, is what ties the languages together.
 */
#include "lang/CauseTextTable.h"

// Adjacent string literals join into a single entry, so a text split over lines still takes one
// place; adding, dropping or moving an entry here shifts every later one unless each other
// language's table changes the same way.
const CauseTextTable g_causeTextEnglish = {
    "The medium is read-only.",
    "You have no permission to write in that folder.",
    "There is no space left there, or your quota is used up.",
    "The medium or network share can no longer be reached.",
    "The name is too long for that file system.",
    "The file is too large for that file system.",
    "The system reports: {}.",
    "The file does not fit there: {} needed, {} free. Nothing was written.",
    "The file is too large for that file system, which holds files of at most {}. Nothing was written.",
    "The new file's name would be too long for that file system, which takes names of at most {} bytes. Nothing was "
    "written.",
    "That file system cannot keep the new file as private as its source: more people could read it there. Nothing "
    "was written.",
    "Another user's file already has the new file's name there, and in that folder only they may replace it. Choose "
    "another folder, or ask them to rename or remove their file. Nothing was written.",
    "An unfinished temporary file could not be removed: {}. Delete it once the medium is back.",
    "Nothing was changed.",
    ".",
    "Another program has the file open: close it there and try again.",
    "Too many files are open at once (the limit of open files, ulimit -n, is reached). Close other programs or raise "
    "the limit, then try again. Nothing was changed.",
    "The new file's name would be too long for that file system, which takes names of at most {} characters. Choose "
    "a shorter name for the file. Nothing was written.",
    "The file is larger than this program may write: its file size limit (ulimit -f) is {}. Raise the limit and try "
    "again. Nothing was written.",
    "The file system has not answered yet: the program ends as soon as it does.",
    "An unfinished temporary file may stay behind: {}. Delete it once the medium answers again.",
};
