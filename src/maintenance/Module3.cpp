/*
 * Turns the numeric errors of a disc writer into English sentences. testo_errore_scrittura chooses
 * by kind: a fixed sentence for most kinds, while kind 3 goes on to the table lookup of
 * testo_errore_unita, except for code 1051, whose text is built on the spot from the extended
 * data. Both return some text whatever the numbers passed, so a caller has no failure case to
 * handle.
 */
#include "Module3.h"

#include <map>

// Code 1033 gives "A disc is not present (1033).". A code absent from the table, such as 2000,
// leaves the sentence empty and gives " (2000).", so the number still reaches the user.
QString testo_errore_unita(int codice) {
    // Built once, on the first call, and shared by later ones. The entries carry no final full
    // stop, because the code in brackets and the stop are appended after them. Keys must stay
    // unique: std::map silently keeps the first of two equal keys.
    static const std::map<int, const char*> testi = {
        {1000, "No additional error data was reported"},
        {1001, "Abnormal I/O Termination"},
        {1002, "The drive is not ready"},
        {1003, "Communication with drive unit failed"},
        {1004, "The drive could not track properly"},
        {1005, "Writing error of unknown origin"},
        {1006, "Writing occurred, but recovery is needed"},
        {1007, "Recovery attempt failed"},
        {1008, "A buffer under-run has occurred"},
        {1009, "The disc could not be read"},
        {1010, "The drive's attempts at reading retries failed"},
        {1011, "The read timed out"},
        {1012, "While reading, the LEC was not recovered"},
        {1013, "The CIRC could not be validated"},
        {1014, "Reading of the UPC failed"},
        {1015, "Reading of the ISRC failed"},
        {1016, "Streaming while reading was interrupted"},
        {1017, "Drive could not position media"},
        {1018, "An incompatible parameter length was sent to the drive"},
        {1019, "A transfer error occurred to the drive"},
        {1020, "An invalid command was sent to the drive"},
        {1021, "Error trying to write past the end of the media"},
        {1022, "Invalid command field"},
        {1023, "An incompatible parameter field was sent to the drive"},
        {1024, "A command parameter is not supported"},
        {1025, "A command parameter had an invalid value"},
        {1026, "The SCSI/ATAPI bus was reset and caused a write failure"},
        {1027, "A command parameter changed while in progress"},
        {1028, "The disc is not compatible with the drive mode"},
        {1029, "The drive does not recognize the format of the disc"},
        {1030, "The disc format is not compatible with the drive"},
        {1031, "The disc is of an unknown format"},
        {1032, "The drive cannot write because of an incompatible format"},
        {1033, "A disc is not present"},
        {1034, "The drive had an unknown failure"},
        {1035, "The drive has timed out while completing a command"},
        {1036, "The disc could not be erased"},
        {1037, "The Table of Contents is unrecoverable"},
        {1038, "Error trying to write past the user area of the media"},
        {1039, "Packet recording is not configured correctly"},
        {1040, "The current track mode is incompatible with the disc format"},
        {1041, "Packet recording has incorrect size"},
        {1042, "A generic session closing error occurred"},
        {1043, "Error closing Lead-in area"},
        {1044, "Error closing Lead-out area"},
        {1045, "While closing, the track was never completed"},
        {1046, "Error attempting to write to a reserved track"},
        {1047, "Power calibration area is full"},
        {1048, "A flaw exists in the Power calibration area"},
        {1049, "The disc's PMA could not be updated"},
        {1050, "The disc's PMA is full"},
        {1051, "Unknown error - use extended data for more information"},
        {1052, "No Error Reported"},
        {1053, "A seek command was interrupted by another command"},
    };
    const auto it = testi.find(codice);
    const QString testo = it == testi.end() ? QString() : QString::fromLatin1(it->second);
    return testo + " (" + QString::number(codice) + ").";
}

// codice counts only for kind 3, and esteso only when that code is 1051; the other kinds ignore
// both.
QString testo_errore_scrittura(int tipo, int codice, const QString& esteso) {
    switch (tipo) {
    case 0:
        return "The read buffer could not be initialized...check your memory/disc resources.";
    case 1:
        return "The write buffer could not be initialized...check your memory/disc resources.";
    case 2:
        return "A file error was encountered while writing the disc.";
    case 3:
        // The table's own sentence for 1051 merely points to the extended data, so it is bypassed
        // here and the data itself goes on a second line.
        if (codice == 1051)
            return "An unknown device error has occurred (" + QString::number(codice) +
                   ").\r\nExtended Error Data - " + esteso;
        return testo_errore_unita(codice);
    case 4:
        return "Tracks have been added the disc image...Please add tracks and try again.";
    case 5:
        return "Tracks have been added the disc image with an invalid format...Please try again.";
    // Kinds below 0 or above 5 end here, and their code is not shown.
    default:
        return "Unknown writing error.";
    }
}
