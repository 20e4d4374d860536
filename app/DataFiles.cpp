/*
 * Counts records by seeking forward until Eof, giving 0 for an empty file and leaving the position
 * where an append writes.
 */
#include "app/DataFiles.h"

int StepToEnd(TypedFile &f)
{
    int n = -1;
    do {
        ++n;
        Seek(f, n);
    } while (!Eof(f));
    return n;
}
