--TEST--
fonts: every form of font creation made (DejaVu Sans, a URW Type 1 file, the standard fonts, by name, by descriptor), queried, saved, reopened and read back alike
--SKIPIF--
<?php if (!is_file('/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf')) echo "skip no DejaVu Sans (fonts-dejavu-core)";
--FILE--
<?php
// Outside tools run without the sanitizer runtime a sanitizer build preloads.
function tool($command) { return (string)shell_exec('env -u LD_PRELOAD -u ASAN_OPTIONS -u UBSAN_OPTIONS ' . $command); }
$dejavu = '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf';
$urw = '/usr/share/fonts/type1/urw-base35/NimbusRoman-Regular.t1';
function attempt($f) {
    try {
        return $f();
    } catch (Exception $e) {
        return 'error: ' . $e->getMessage();
    }
}
function glyph($f, $code) {
    $p = font_getglyphpath($f, $code, false);
    if (!pathdata_isdefined($p)) return 'no glyph';
    $pts = pathdata_getpoints($p);
    $xs = array(0);
    for ($i = 0; $i < count($pts); $i += 2) $xs[] = $pts[$i];
    return sprintf('glyph %d: %d ops, %d numbers, x to %.1f', pathdata_getglyphindex($p), strlen(pathdata_getoperators($p)),
        count($pts), max($xs));
}
function codes($f) {
    $it = font_getcharcodeiterator($f);
    for ($n = 0; uint32iterator_hasnext($it); $n++) uint32iterator_next($it);
    return "$n codes";
}
// What a font says, in one line per group; `code` is a code it shows.
function facts($f, $code) {
    $yes = function ($b) { return $b ? 'y' : 'n'; };
    $bbox = font_getbbox($f);
    $lines = array();
    $lines[] = sprintf('type %d simple %s name %s family %s std %d', font_gettype($f), $yes(font_issimple($f)),
        var_export(font_getname($f), true), var_export(font_getfamilyname($f), true), font_getstandardtype1fonttype($f));
    $lines[] = sprintf('embedded %s %s %d bytes, cff %s, units %d', $yes(font_isembedded($f)),
        var_export(font_getembeddedfontname($f), true), font_getembeddedfontbufsize($f), $yes(font_iscff($f)),
        font_getunitsperem($f));
    $lines[] = sprintf('flags fixed %s serif %s symbolic %s italic %s allcap %s bold %s horizontal %s', $yes(font_isfixedwidth($f)),
        $yes(font_isserif($f)), $yes(font_issymbolic($f)), $yes(font_isitalic($f)), $yes(font_isallcap($f)),
        $yes(font_isforcebold($f)), $yes(font_ishorizontalmode($f)));
    $lines[] = sprintf('ascent %g descent %g bbox %g %g %g %g missing %g max %g', font_getascent($f), font_getdescent($f),
        rect_getx1($bbox), rect_gety1($bbox), rect_getx2($bbox), rect_gety2($bbox), font_getmissingwidth($f), font_getmaxwidth($f));
    $lines[] = sprintf('code %d: width %g, unicode %s, cid %d, vertical %s, %s', $code, font_getwidth($f, $code),
        bin2hex(font_maptounicode($f, $code)), font_maptocid($f, $code), implode(' ', font_getverticaladvance($f, $code)),
        glyph($f, $code));
    $lines[] = codes($f) . ', descendant ' . attempt(function () use ($f) { return font_gettype(font_getdescendant($f)); });
    return $lines;
}

velmora_addfontsubst('MyDejaVu', $dejavu);
$doc = new_pdfdoc();
$d = pdfdoc_getsdfdoc($doc);
$tt = font_createtruetypefont($d, $dejavu, true, false);
$t1 = font_createtype1font($d, $urw);
$forms = array(
    array('standard Helvetica', 65, function () use ($d) { return font_create($d, Font_e_helvetica); }),
    array('standard Times-Bold, embedded', 65, function () use ($d) { return font_create($d, Font_e_times_bold, true); }),
    array('standard Courier-Oblique, not embedded', 65, function () use ($d) { return font_create($d, Font_e_courier_oblique, false); }),
    array('standard Symbol', 97, function () use ($d) { return font_create($d, Font_e_symbol); }),
    array('standard ZapfDingbats, embedded', 110, function () use ($d) { return font_create($d, Font_e_zapf_dingbats, true); }),
    array('TrueType DejaVu Sans', 65, function () use ($tt) { return $tt; }),
    array('TrueType, not embedded', 65, function () use ($d, $dejavu) { return font_createtruetypefont($d, $dejavu, false); }),
    array('CID TrueType, Unicode codes', 0x416, function () use ($d, $dejavu) { return font_createcidtruetypefont($d, $dejavu, true, false); }),
    array('CID TrueType, glyph indices', 36, function () use ($d, $dejavu) {
        return font_createcidtruetypefont($d, $dejavu, true, false, Font_e_Indices, 0); }),
    array('Type 1 NimbusRoman-Regular', 65, function () use ($t1) { return $t1; }),
    array('Type 1, not embedded', 65, function () use ($d, $urw) { return font_createtype1font($d, $urw, false); }),
    array('by name Courier', 65, function () use ($d) { return font_create($d, 'Courier', 'Hello'); }),
    array('by name Helvetica beyond WinAnsi', 128, function () use ($d) { return font_create($d, 'Helvetica', "\xD0\x96ar"); }),
    array('by name registered, WinAnsi', 65, function () use ($d) { return font_create($d, 'MyDejaVu', 'Hello'); }),
    array('by name registered, Cyrillic', 0x416, function () use ($d) { return font_create($d, 'MyDejaVu', "\xD0\x96ar"); }),
    array('by descriptor of the TrueType font', 65, function () use ($d, $tt) { return font_create($d, $tt, 'abc'); }),
    array('by descriptor of the TrueType font, Greek', 0x3A9, function () use ($d, $tt) { return font_create($d, $tt, "\xCE\xA9"); }),
    array('by descriptor of the Type 1 font', 65, function () use ($d, $t1) { return font_create($d, $t1, 'abc'); }),
    array('by descriptor of a standard font', 65, function () use ($d) { return font_create($d, font_create($d, Font_e_helvetica), 'abc'); }),
);
$made = array();
foreach ($forms as $form) {
    list($what, $code, $make) = $form;
    $f = $make();
    $facts = facts($f, $code);
    echo "-- $what (", get_resource_type($f), ")\n  ", implode("\n  ", $facts), "\n";
    $made[] = array($what, $code, obj_getobjnum(font_getsdfobj($f)), $facts);
}

echo "-- saved, reopened, read back\n";
$path = tempnam(sys_get_temp_dir(), 'vlm-font');
pdfdoc_save($doc, $path, 0);
$back = new_pdfdoc($path);
$sdf = pdfdoc_getsdfdoc($back);
$same = 0;
foreach ($made as $m) {
    list($what, $code, $number, $facts) = $m;
    $again = facts(new_font(sdfdoc_getobj($sdf, $number)), $code);
    if ($again === $facts) $same++;
    else echo "$what differs:\n  ", implode("\n  ", array_diff($again, $facts)), "\n";
}
echo "$same of ", count($made), " fonts read back alike\n";
$check = tool('qpdf --check ' . escapeshellarg($path) . ' 2>&1');
echo strpos($check, 'No syntax or stream encoding errors') !== false ? "qpdf --check: clean\n" : $check;
unlink($path);
printf("constants: %d %d %d %d; %d %d; %d %d %d %d %d %d %d\n", Font_e_times_roman, Font_e_helvetica, Font_e_zapf_dingbats,
    Font_e_null, Font_e_IdentityH, Font_e_Indices, Font_e_Type1, Font_e_TrueType, Font_e_MMType1, Font_e_Type3, Font_e_Type0,
    Font_e_CIDType0, Font_e_CIDType2);
--EXPECT--
-- standard Helvetica (_p_korvane__PDF__Font)
  type 0 simple y name 'Helvetica' family 'Nimbus Sans' std 4
  embedded n NULL 0 bytes, cff n, units 1000
  flags fixed n serif n symbolic n italic n allcap n bold n horizontal y
  ascent 729 descent -218 bbox -210 -299 1032 1075 missing 0 max 1015
  code 65: width 667, unicode 41, cid 65, vertical 0 0 0, glyph 854: 15 ops, 26 numbers, x to 653.0
  218 codes, descendant error: QVX_FontGetDescendant: a Type1 font has no descendant font (only a Type0 font has one)
-- standard Times-Bold, embedded (_p_korvane__PDF__Font)
  type 0 simple y name 'Times-Bold' family 'Nimbus Roman' std 1
  embedded y 'NimbusRoman-Bold' 133004 bytes, cff n, units 1000
  flags fixed n serif y symbolic n italic n allcap n bold n horizontal y
  ascent 676 descent -205 bbox -168 -341 1079 1044 missing 0 max 1000
  code 65: width 722, unicode 41, cid 65, vertical 0 0 0, glyph 854: 25 ops, 74 numbers, x to 689.0
  218 codes, descendant error: QVX_FontGetDescendant: a Type1 font has no descendant font (only a Type0 font has one)
-- standard Courier-Oblique, not embedded (_p_korvane__PDF__Font)
  type 0 simple y name 'Courier-Oblique' family 'Nimbus Mono PS' std 10
  embedded n NULL 0 bytes, cff n, units 1000
  flags fixed y serif y symbolic n italic y allcap n bold n horizontal y
  ascent 603 descent -182 bbox -161 -317 792 933 missing 0 max 600
  code 65: width 600, unicode 41, cid 65, vertical 0 0 0, glyph 854: 31 ops, 98 numbers, x to 602.0
  218 codes, descendant error: QVX_FontGetDescendant: a Type1 font has no descendant font (only a Type0 font has one)
-- standard Symbol (_p_korvane__PDF__Font)
  type 0 simple y name 'Symbol' family 'Standard Symbols PS' std 12
  embedded n NULL 0 bytes, cff n, units 1000
  flags fixed n serif n symbolic y italic n allcap n bold n horizontal y
  ascent 1010 descent -293 bbox -180 -293 1090 1010 missing 0 max 1042
  code 97: width 631, unicode ceb1, cid 97, vertical 0 0 0, glyph 65: 26 ops, 112 numbers, x to 622.0
  190 codes, descendant error: QVX_FontGetDescendant: a Type1 font has no descendant font (only a Type0 font has one)
-- standard ZapfDingbats, embedded (_p_korvane__PDF__Font)
  type 0 simple y name 'ZapfDingbats' family 'D050000L' std 13
  embedded y 'D050000L' 43343 bytes, cff n, units 1000
  flags fixed n serif n symbolic y italic n allcap n bold n horizontal y
  ascent 819 descent -144 bbox -1 -144 981 819 missing 0 max 1016
  code 110: width 761, unicode e296a0, cid 110, vertical 0 0 0, glyph 78: 6 ops, 10 numbers, x to 726.0
  202 codes, descendant error: QVX_FontGetDescendant: a Type1 font has no descendant font (only a Type0 font has one)
-- TrueType DejaVu Sans (_p_korvane__PDF__Font)
  type 1 simple y name 'DejaVuSans' family 'DejaVu Sans' std 14
  embedded y 'DejaVuSans' 759720 bytes, cff n, units 2048
  flags fixed n serif n symbolic n italic n allcap n bold n horizontal y
  ascent 928 descent -236 bbox -1021 -463 1793 1232 missing 0 max 1342
  code 65: width 684, unicode 41, cid 65, vertical 0 0 0, glyph 36: 15 ops, 26 numbers, x to 675.8
  228 codes, descendant error: QVX_FontGetDescendant: a TrueType font has no descendant font (only a Type0 font has one)
-- TrueType, not embedded (_p_korvane__PDF__Font)
  type 1 simple y name 'DejaVuSans' family 'DejaVu Sans' std 14
  embedded n NULL 0 bytes, cff n, units 1000
  flags fixed n serif n symbolic n italic n allcap n bold n horizontal y
  ascent 928 descent -236 bbox -1021 -463 1793 1232 missing 0 max 1342
  code 65: width 684, unicode 41, cid 65, vertical 0 0 0, no glyph
  218 codes, descendant error: QVX_FontGetDescendant: a TrueType font has no descendant font (only a Type0 font has one)
-- CID TrueType, Unicode codes (_p_korvane__PDF__Font)
  type 4 simple n name 'DejaVuSans' family 'DejaVu Sans' std 14
  embedded y 'DejaVuSans' 759720 bytes, cff n, units 2048
  flags fixed n serif n symbolic y italic n allcap n bold n horizontal y
  ascent 928 descent -236 bbox -1021 -463 1793 1232 missing 600 max 1735
  code 1046: width 1077, unicode d096, cid 1046, vertical -1000 538.5 880, glyph 939: 22 ops, 42 numbers, x to 1057.6
  5370 codes, descendant 6
-- CID TrueType, glyph indices (_p_korvane__PDF__Font)
  type 4 simple n name 'DejaVuSans' family 'DejaVu Sans' std 14
  embedded y 'DejaVuSans' 759720 bytes, cff n, units 2048
  flags fixed n serif n symbolic y italic n allcap n bold n horizontal y
  ascent 928 descent -236 bbox -1021 -463 1793 1232 missing 600 max 1874
  code 36: width 684, unicode 41, cid 36, vertical -1000 342 880, glyph 36: 15 ops, 26 numbers, x to 675.8
  6252 codes, descendant 6
-- Type 1 NimbusRoman-Regular (_p_korvane__PDF__Font)
  type 0 simple y name 'NimbusRoman-Regular' family 'Nimbus Roman' std 14
  embedded y 'NimbusRoman-Regular' 133527 bytes, cff n, units 1000
  flags fixed n serif n symbolic n italic n allcap n bold n horizontal y
  ascent 1053 descent -281 bbox -168 -281 1000 1053 missing 0 max 1000
  code 65: width 722, unicode 41, cid 65, vertical 0 0 0, glyph 854: 25 ops, 70 numbers, x to 706.0
  218 codes, descendant error: QVX_FontGetDescendant: a Type1 font has no descendant font (only a Type0 font has one)
-- Type 1, not embedded (_p_korvane__PDF__Font)
  type 0 simple y name 'NimbusRoman-Regular' family 'Nimbus Roman' std 14
  embedded n NULL 0 bytes, cff n, units 1000
  flags fixed n serif n symbolic n italic n allcap n bold n horizontal y
  ascent 1053 descent -281 bbox -168 -281 1000 1053 missing 0 max 1000
  code 65: width 722, unicode 41, cid 65, vertical 0 0 0, no glyph
  218 codes, descendant error: QVX_FontGetDescendant: a Type1 font has no descendant font (only a Type0 font has one)
-- by name Courier (_p_korvane__PDF__Font)
  type 0 simple y name 'Courier' family 'Nimbus Mono PS' std 8
  embedded n NULL 0 bytes, cff n, units 1000
  flags fixed y serif y symbolic n italic n allcap n bold n horizontal y
  ascent 603 descent -182 bbox -161 -317 761 933 missing 0 max 600
  code 65: width 600, unicode 41, cid 65, vertical 0 0 0, glyph 854: 31 ops, 98 numbers, x to 597.0
  218 codes, descendant error: QVX_FontGetDescendant: a Type1 font has no descendant font (only a Type0 font has one)
-- by name Helvetica beyond WinAnsi (_p_korvane__PDF__Font)
  type 0 simple y name 'Helvetica' family 'Nimbus Sans' std 4
  embedded y 'NimbusSans-Regular' 104001 bytes, cff n, units 1000
  flags fixed n serif n symbolic y italic n allcap n bold n horizontal y
  ascent 729 descent -218 bbox -210 -299 1032 1075 missing 0 max 923
  code 128: width 923, unicode d096, cid 128, vertical 0 0 0, glyph 611: 24 ops, 46 numbers, x to 935.0
  150 codes, descendant error: QVX_FontGetDescendant: a Type1 font has no descendant font (only a Type0 font has one)
-- by name registered, WinAnsi (_p_korvane__PDF__Font)
  type 1 simple y name 'DejaVuSans' family 'DejaVu Sans' std 14
  embedded y 'DejaVuSans' 759720 bytes, cff n, units 2048
  flags fixed n serif n symbolic n italic n allcap n bold n horizontal y
  ascent 928 descent -236 bbox -1021 -463 1793 1232 missing 0 max 1342
  code 65: width 684, unicode 41, cid 65, vertical 0 0 0, glyph 36: 15 ops, 26 numbers, x to 675.8
  228 codes, descendant error: QVX_FontGetDescendant: a TrueType font has no descendant font (only a Type0 font has one)
-- by name registered, Cyrillic (_p_korvane__PDF__Font)
  type 4 simple n name 'DejaVuSans' family 'DejaVu Sans' std 14
  embedded y 'DejaVuSans' 759720 bytes, cff n, units 2048
  flags fixed n serif n symbolic y italic n allcap n bold n horizontal y
  ascent 928 descent -236 bbox -1021 -463 1793 1232 missing 600 max 1735
  code 1046: width 1077, unicode d096, cid 1046, vertical -1000 538.5 880, glyph 939: 22 ops, 42 numbers, x to 1057.6
  5370 codes, descendant 6
-- by descriptor of the TrueType font (_p_korvane__PDF__Font)
  type 1 simple y name 'DejaVuSans' family 'DejaVu Sans' std 14
  embedded y 'DejaVuSans' 759720 bytes, cff n, units 2048
  flags fixed n serif n symbolic n italic n allcap n bold n horizontal y
  ascent 928 descent -236 bbox -1021 -463 1793 1232 missing 0 max 1342
  code 65: width 684, unicode 41, cid 65, vertical 0 0 0, glyph 36: 15 ops, 26 numbers, x to 675.8
  228 codes, descendant error: QVX_FontGetDescendant: a TrueType font has no descendant font (only a Type0 font has one)
-- by descriptor of the TrueType font, Greek (_p_korvane__PDF__Font)
  type 4 simple n name 'DejaVuSans' family 'DejaVu Sans' std 14
  embedded y 'DejaVuSans' 759720 bytes, cff n, units 2048
  flags fixed n serif n symbolic y italic n allcap n bold n horizontal y
  ascent 928 descent -236 bbox -1021 -463 1793 1232 missing 600 max 1735
  code 937: width 764, unicode cea9, cid 937, vertical -1000 382 880, glyph 830: 26 ops, 82 numbers, x to 726.1
  5370 codes, descendant 6
-- by descriptor of the Type 1 font (_p_korvane__PDF__Font)
  type 0 simple y name 'NimbusRoman-Regular' family 'Nimbus Roman' std 14
  embedded y 'NimbusRoman-Regular' 133527 bytes, cff n, units 1000
  flags fixed n serif n symbolic n italic n allcap n bold n horizontal y
  ascent 1053 descent -281 bbox -168 -281 1000 1053 missing 0 max 1000
  code 65: width 722, unicode 41, cid 65, vertical 0 0 0, glyph 854: 25 ops, 70 numbers, x to 706.0
  218 codes, descendant error: QVX_FontGetDescendant: a Type1 font has no descendant font (only a Type0 font has one)
-- by descriptor of a standard font (_p_korvane__PDF__Font)
  type 0 simple y name 'Helvetica' family 'Nimbus Sans' std 4
  embedded n NULL 0 bytes, cff n, units 1000
  flags fixed n serif n symbolic n italic n allcap n bold n horizontal y
  ascent 729 descent -218 bbox -210 -299 1032 1075 missing 0 max 1015
  code 65: width 667, unicode 41, cid 65, vertical 0 0 0, glyph 854: 15 ops, 26 numbers, x to 653.0
  218 codes, descendant error: QVX_FontGetDescendant: a Type1 font has no descendant font (only a Type0 font has one)
-- saved, reopened, read back
19 of 19 fonts read back alike
qpdf --check: clean
constants: 0 4 13 14; 0 1; 0 1 2 3 4 5 6
