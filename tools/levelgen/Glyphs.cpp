// 5 x 7 block glyphs for the letter and number shapes.
#include "Shape.h"

namespace levelgen {

namespace {

// Each glyph is seven rows from top to bottom, and each row is five characters from left to right,
// with '#' for a set cell and '.' for a clear one. The first row of this letter, ".###.", sets
// columns 1 to 3. The array type fixes neither the row length nor that all seven rows are given: a
// missing row would become a null pointer and a short one would end early, so a new glyph has to
// be counted by hand.
const char* const kLetterA[7] = {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"};
const char* const kLetterB[7] = {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."};
const char* const kLetterC[7] = {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."};
const char* const kLetterD[7] = {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."};
const char* const kLetterE[7] = {"#####", "#....", "#....", "####.", "#....", "#....", "#####"};
const char* const kLetterF[7] = {"#####", "#....", "#....", "####.", "#....", "#....", "#...."};
const char* const kLetterG[7] = {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"};
const char* const kLetterH[7] = {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"};
const char* const kLetterI[7] = {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."};
const char* const kLetterJ[7] = {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."};
const char* const kLetterK[7] = {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"};
const char* const kLetterL[7] = {"#....", "#....", "#....", "#....", "#....", "#....", "#####"};
const char* const kLetterM[7] = {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"};
// The diagonal falls from left to right over rows 2 to 4. The zero has the same middle row, but
// its diagonal falls the other way.
const char* const kLetterN[7] = {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"};
const char* const kLetterO[7] = {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."};
const char* const kLetterP[7] = {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."};
// The tail in the last three rows is all that separates this from the letter O.
const char* const kLetterQ[7] = {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"};
const char* const kLetterR[7] = {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"};
const char* const kLetterS[7] = {".####", "#....", "#....", ".###.", "....#", "....#", "####."};
const char* const kLetterT[7] = {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."};
const char* const kLetterU[7] = {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."};
const char* const kLetterV[7] = {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."};
const char* const kLetterW[7] = {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."};
const char* const kLetterX[7] = {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"};
const char* const kLetterY[7] = {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."};
const char* const kLetterZ[7] = {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"};
// The stroke through rows 2 to 4 is the only difference from the letter O, so without it the two
// would give the same tiles.
const char* const kDigit0[7] = {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."};
// Only the top two rows differ from the letter I.
const char* const kDigit1[7] = {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."};
const char* const kDigit2[7] = {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"};
const char* const kDigit3[7] = {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."};
const char* const kDigit4[7] = {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."};
const char* const kDigit5[7] = {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."};
const char* const kDigit6[7] = {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."};
const char* const kDigit7[7] = {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."};
// This differs from the letter B only in the left column of rows 0, 3 and 6, which is clear here.
const char* const kDigit8[7] = {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."};
const char* const kDigit9[7] = {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."};

}  // namespace

// The result points at the first of seven rows in static storage, so it stays valid for the whole
// run and must not be freed. The row count is lost in the return type, so a caller has to stop
// after row 6 by itself. Glyph('A')[3][0], for example, is '#', the left end of the crossbar.
const char* const* Glyph(char c) {
    switch (c) {
        case 'A': return kLetterA;
        case 'B': return kLetterB;
        case 'C': return kLetterC;
        case 'D': return kLetterD;
        case 'E': return kLetterE;
        case 'F': return kLetterF;
        case 'G': return kLetterG;
        case 'H': return kLetterH;
        case 'I': return kLetterI;
        case 'J': return kLetterJ;
        case 'K': return kLetterK;
        case 'L': return kLetterL;
        case 'M': return kLetterM;
        case 'N': return kLetterN;
        case 'O': return kLetterO;
        case 'P': return kLetterP;
        case 'Q': return kLetterQ;
        case 'R': return kLetterR;
        case 'S': return kLetterS;
        case 'T': return kLetterT;
        case 'U': return kLetterU;
        case 'V': return kLetterV;
        case 'W': return kLetterW;
        case 'X': return kLetterX;
        case 'Y': return kLetterY;
        case 'Z': return kLetterZ;
        // The digits are matched as characters: '0' finds a glyph, the number 0 does not.
        case '0': return kDigit0;
        case '1': return kDigit1;
        case '2': return kDigit2;
        case '3': return kDigit3;
        case '4': return kDigit4;
        case '5': return kDigit5;
        case '6': return kDigit6;
        case '7': return kDigit7;
        case '8': return kDigit8;
        case '9': return kDigit9;
        // Lower-case letters, spaces and punctuation end here, so a caller must test for null
        // before it reads a row.
        default: return nullptr;
    }
}

}  // namespace levelgen
