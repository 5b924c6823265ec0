/*
 * Holds the spoken face names as constant tables, one per style, and reaches them through
 * kFaceNames, an array of pointers indexed by style. FaceNameText takes the style's table, then
 * the row at the face index, then the text for the language and the number. The compiler rejects a
 * table with too many rows but accepts one with too few, filling the rest with null pointers. So a
 * style added to kFaceStyles also needs its 34 rows here and its entry in kFaceNames, or the
 * lookup passes its range check and reads through null.
 */
#pragma once
// What each face picture shows, said aloud to a player who cannot see it, in the languages the
// game shows: one row per face, in the face-index order of kFaceStyles, style by style. The face
// baker labels its contact sheet with the English names.
#include <array>
#include <string>

#include "state/FaceStyles.h"

namespace state {

// One row, filled by position: English singular, English plural, Simplified, Traditional. All four
// are plain pointers to literals, so the row owns nothing, and texts in the wrong order still
// compile.
struct FaceName {
    const char* english;
    const char* englishPlural;  // "Three cherries matched"
    const char* simplified;     // Chinese, Simplified characters
    const char* traditional;    // Chinese, Traditional characters
};

using StyleFaceNames = std::array<FaceName, kFaceCount>;

// Three suits of nine come first, then the winds and dragons from index 27. The five of dots is at
// 9 + 4 = 13, where kFaceStyles has "mjpng_c5". A suited tile has the same text for one and for
// several; only the winds and dragons take an "s".
inline constexpr StyleFaceNames kMahjongNames = {{
    {"one of characters", "one of characters", "一万", "一萬"},
    {"two of characters", "two of characters", "二万", "二萬"},
    {"three of characters", "three of characters", "三万", "三萬"},
    {"four of characters", "four of characters", "四万", "四萬"},
    {"five of characters", "five of characters", "五万", "五萬"},
    {"six of characters", "six of characters", "六万", "六萬"},
    {"seven of characters", "seven of characters", "七万", "七萬"},
    {"eight of characters", "eight of characters", "八万", "八萬"},
    {"nine of characters", "nine of characters", "九万", "九萬"},
    {"one of dots", "one of dots", "一筒", "一筒"},
    {"two of dots", "two of dots", "二筒", "二筒"},
    {"three of dots", "three of dots", "三筒", "三筒"},
    {"four of dots", "four of dots", "四筒", "四筒"},
    {"five of dots", "five of dots", "五筒", "五筒"},
    {"six of dots", "six of dots", "六筒", "六筒"},
    {"seven of dots", "seven of dots", "七筒", "七筒"},
    {"eight of dots", "eight of dots", "八筒", "八筒"},
    {"nine of dots", "nine of dots", "九筒", "九筒"},
    {"one of bamboos", "one of bamboos", "一条", "一條"},
    {"two of bamboos", "two of bamboos", "二条", "二條"},
    {"three of bamboos", "three of bamboos", "三条", "三條"},
    {"four of bamboos", "four of bamboos", "四条", "四條"},
    {"five of bamboos", "five of bamboos", "五条", "五條"},
    {"six of bamboos", "six of bamboos", "六条", "六條"},
    {"seven of bamboos", "seven of bamboos", "七条", "七條"},
    {"eight of bamboos", "eight of bamboos", "八条", "八條"},
    {"nine of bamboos", "nine of bamboos", "九条", "九條"},
    {"east wind", "east winds", "东风", "東風"},
    {"south wind", "south winds", "南风", "南風"},
    {"west wind", "west winds", "西风", "西風"},
    {"north wind", "north winds", "北风", "北風"},
    {"red dragon", "red dragons", "红中", "紅中"},
    {"green dragon", "green dragons", "发财", "發財"},
    {"white dragon", "white dragons", "白板", "白板"},
}};

// Match rows to pictures by position, not by the number in the file name: number 24 is skipped, so
// garlic at index 23 belongs to "frpng_25". The plural is written out because it can't be formed
// by rule ("corn" becomes "corn cobs"), and the two Chinese texts may be different words, as for
// pineapple and kiwi, so neither can be converted from the other by character.
inline constexpr StyleFaceNames kFruitNames = {{
    {"apple", "apples", "苹果", "蘋果"},
    {"shaved ice", "shaved ices", "刨冰", "刨冰"},
    {"pear", "pears", "梨", "梨"},
    {"melon", "melons", "甜瓜", "甜瓜"},
    {"lemon", "lemons", "柠檬", "檸檬"},
    {"banana", "bananas", "香蕉", "香蕉"},
    {"watermelon", "watermelons", "西瓜", "西瓜"},
    {"grapes", "grapes", "葡萄", "葡萄"},
    {"olive", "olives", "橄榄", "橄欖"},
    {"blueberries", "blueberries", "蓝莓", "藍莓"},
    {"cherries", "cherries", "樱桃", "櫻桃"},
    {"dango", "dango", "团子", "糰子"},
    {"custard", "custards", "布丁", "布丁"},
    {"pineapple", "pineapples", "菠萝", "鳳梨"},
    {"coconut", "coconuts", "椰子", "椰子"},
    {"kiwi", "kiwis", "猕猴桃", "奇異果"},
    {"bubble tea", "bubble teas", "珍珠奶茶", "珍珠奶茶"},
    {"avocado", "avocados", "牛油果", "酪梨"},
    {"chili", "chilies", "辣椒", "辣椒"},
    {"carrot", "carrots", "胡萝卜", "紅蘿蔔"},
    {"juice box", "juice boxes", "盒装果汁", "盒裝果汁"},
    {"corn", "corn cobs", "玉米", "玉米"},
    {"beans", "beans", "豆子", "豆子"},
    {"garlic", "garlic bulbs", "大蒜", "大蒜"},
    {"chocolate", "chocolate bars", "巧克力", "巧克力"},
    {"milk", "milk bottles", "牛奶", "牛奶"},
    {"sweet potato", "sweet potatoes", "红薯", "地瓜"},
    {"shortcake", "shortcakes", "蛋糕", "蛋糕"},
    {"lollipop", "lollipops", "棒棒糖", "棒棒糖"},
    {"fruit punch", "fruit punches", "果汁饮料", "果汁飲料"},
    {"ice cream", "ice creams", "冰淇淋", "冰淇淋"},
    {"cupcake", "cupcakes", "纸杯蛋糕", "杯子蛋糕"},
    {"doughnut", "doughnuts", "甜甜圈", "甜甜圈"},
    {"pie", "pies", "派", "派"},
}};

// Some names also occur among the fruit at another index (lemon is 4 there and 26 here), so a face
// index means nothing without its style. The picture numbers skip as the fruit's do: pampas grass
// at index 23 belongs to "plmat_25".
inline constexpr StyleFaceNames kPlantNames = {{
    {"blossom", "blossoms", "樱花", "櫻花"},
    {"rose", "roses", "玫瑰", "玫瑰"},
    {"hibiscus", "hibiscus flowers", "扶桑花", "扶桑花"},
    {"sunflower", "sunflowers", "向日葵", "向日葵"},
    {"eggplant", "eggplants", "茄子", "茄子"},
    {"tulip", "tulips", "郁金香", "鬱金香"},
    {"lotus", "lotuses", "莲花", "蓮花"},
    {"hyacinth", "hyacinths", "风信子", "風信子"},
    {"bouquet", "bouquets", "花束", "花束"},
    {"wilted rose", "wilted roses", "枯萎的玫瑰", "枯萎的玫瑰"},
    {"cherries", "cherries", "樱桃", "櫻桃"},
    {"blueberries", "blueberries", "蓝莓", "藍莓"},
    {"seedling", "seedlings", "幼苗", "幼苗"},
    {"potted plant", "potted plants", "盆栽", "盆栽"},
    {"fir", "firs", "冷杉", "冷杉"},
    {"tree", "trees", "树", "樹"},
    {"palm", "palms", "棕榈树", "棕櫚樹"},
    {"cactus", "cacti", "仙人掌", "仙人掌"},
    {"rice", "rice ears", "稻穗", "稻穗"},
    {"herb", "herbs", "香草", "香草"},
    {"carrot", "carrots", "胡萝卜", "紅蘿蔔"},
    {"maple leaf", "maple leaves", "枫叶", "楓葉"},
    {"fallen leaf", "fallen leaves", "落叶", "落葉"},
    {"pampas grass", "pampas grasses", "芒草", "芒草"},
    {"tanabata tree", "tanabata trees", "七夕竹", "七夕竹"},
    {"pine decoration", "pine decorations", "门松", "門松"},
    {"lemon", "lemons", "柠檬", "檸檬"},
    {"wood", "logs", "木头", "木頭"},
    {"nest", "nests", "鸟巢", "鳥巢"},
    {"mushroom", "mushrooms", "蘑菇", "蘑菇"},
    {"strawberry", "strawberries", "草莓", "草莓"},
    {"pumpkin", "pumpkins", "南瓜", "南瓜"},
    {"olive", "olives", "橄榄", "橄欖"},
    {"corn", "corn cobs", "玉米", "玉米"},
}};

// One for each row of kFaceStyles, in its order.
inline constexpr std::array<const StyleFaceNames*, kStyleCount> kFaceNames = {&kMahjongNames, &kFruitNames,
                                                                              &kPlantNames};

// Matters in English only: the Chinese texts serve for one and for several alike.
enum class NameForm { One, Several };

// The face's name in the game's language; empty for a style or face outside the tables.
std::string FaceNameText(int style, int faceIndex, NameForm form = NameForm::One);

}  // namespace state
