--TEST--
fonts: dispatch of the creation forms, empty fonts, copies, raw handles and a second owner, fonts of closed documents, glyph paths with matrices, Type 3 and CID dictionaries read, the resources path, and bad input as core errors
--SKIPIF--
<?php if (!is_file('/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf')) echo "skip no DejaVu Sans (fonts-dejavu-core)";
--FILE--
<?php
// Outside tools run without the sanitizer runtime a sanitizer build preloads.
function tool($command) { return (string)shell_exec('env -u LD_PRELOAD -u ASAN_OPTIONS -u UBSAN_OPTIONS ' . $command); }
$dejavu = '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf';
$scratch = sys_get_temp_dir() . '/vlm-fonts-' . getmypid();
$urw = '/usr/share/fonts/type1/urw-base35/NimbusRoman-Regular.t1';
function attempt($f) {
    try {
        $r = $f();
        return $r === null ? 'ok' : (is_bool($r) ? var_export($r, true) : $r);
    } catch (Exception $e) {
        // The scratch folder's name differs from run to run.
        return str_replace($GLOBALS['scratch'], 'SCRATCH', $e->getMessage()) . ' (code ' . $e->getCode() . ')';
    }
}
function open_pdf($objects) {
    $pdf = "%PDF-1.7\n";
    $offsets = array();
    array_unshift($objects, '<</Type /Catalog>>');
    foreach ($objects as $i => $o) {
        $offsets[] = strlen($pdf);
        $pdf .= ($i + 1) . " 0 obj\n$o\nendobj\n";
    }
    $xref = strlen($pdf);
    $pdf .= "xref\n0 " . (count($objects) + 1) . "\n0000000000 65535 f \n";
    foreach ($offsets as $at) $pdf .= sprintf("%010d 00000 n \n", $at);
    $pdf .= "trailer\n<</Size " . (count($objects) + 1) . " /Root 1 0 R>>\nstartxref\n$xref\n%%EOF\n";
    return new_pdfdoc($pdf, strlen($pdf));
}
function stream($dict, $data) { return "<<$dict /Length " . strlen($data) . ">>\nstream\n$data\nendstream"; }
function filter_bytes($filter) {
    $reader = new_filterreader($filter);
    $out = '';
    while (($piece = filterreader_read($reader, 65536)) !== '') $out .= $piece;
    return $out;
}
function path_text($p) {
    $pts = array_map(function ($v) { return round($v, 2); }, pathdata_getpoints($p));
    return sprintf('%s %d [%s] %s', var_export(pathdata_isdefined($p), true), pathdata_getglyphindex($p),
        bin2hex(pathdata_getoperators($p)), implode(' ', array_slice($pts, 0, 6)));
}

$doc = new_pdfdoc();
$d = pdfdoc_getsdfdoc($doc);
echo "-- creation forms by argument kinds\n";
$helvetica = font_create($d, Font_e_helvetica);
$forms = array(
    'standard font' => function () use ($d) { return font_getname(font_create($d, Font_e_courier)) . ' embedded ' .
        var_export(font_isembedded(font_create($d, Font_e_courier)), true); },
    'standard font, true' => function () use ($d) { return var_export(font_isembedded(font_create($d, Font_e_courier, true)), true); },
    'standard font, false' => function () use ($d) { return var_export(font_isembedded(font_create($d, Font_e_courier, false)), true); },
    'font and text' => function () use ($d, $helvetica) { return font_getname(font_create($d, $helvetica, 'abc')); },
    'name and text' => function () use ($d) { return font_getname(font_create($d, 'Times-Italic', 'abc')); },
    'TrueType, 2 arguments' => function () use ($d, $dejavu) { return var_export(font_isembedded(font_createtruetypefont($d, $dejavu)), true); },
    'TrueType, not embedded' => function () use ($d, $dejavu) { return var_export(font_isembedded(font_createtruetypefont($d, $dejavu, false)), true); },
    'CID, 5 arguments' => function () use ($d, $dejavu) { return font_maptocid(font_createcidtruetypefont($d, $dejavu, true, false, Font_e_Indices), 36); },
    'Type 1, not embedded' => function () use ($d, $urw) { return var_export(font_isembedded(font_createtype1font($d, $urw, false)), true); },
);
foreach ($forms as $what => $f) echo "$what: ", attempt($f), "\n";

echo "-- empty fonts, copies, raw handles\n";
$empty = new_font();
printf("empty: %s, object %s\n", get_resource_type($empty), var_export(font_getsdfobj($empty), true));
echo "type: ", attempt(function () use ($empty) { return font_gettype($empty); }), "\n";
echo "width: ", attempt(function () use ($empty) { return font_getwidth($empty, 65); }), "\n";
$copy = new_font($helvetica);
font_destroy($helvetica);
font_destroy($helvetica);
echo "copy after the original is destroyed: ", font_getname($copy), "\n";
echo "destroyed original: ", attempt(function () use ($helvetica) { return font_getname($helvetica); }), "\n";
$cell = font_mp_font_get($copy);
printf("raw handle: %s, owns %d\n", get_resource_type($cell), swig_VelmoraPHP_get_newobject($cell));
unset($cell);
echo "after the cell goes: ", font_getname($copy), "\n";
$second = new_font(font_mp_font_get($copy));
echo "second owner before: ", font_getname($second), "\n";
font_destroy($copy);
echo "second owner after the first released it: ", attempt(function () use ($second) { return font_getname($second); }), "\n";
unset($second);
$a = font_create($d, Font_e_symbol);
$b = font_create($d, Font_e_times_roman);
font_mp_font_set($a, font_mp_font_get($b));
echo "set: ", font_getname($a), "\n";
font_destroy($b);
echo "set, the first owner gone: ", attempt(function () use ($a) { return font_getname($a); }), "\n";
$from_obj = new_font(font_getsdfobj(font_create($d, Font_e_helvetica_bold)));
echo "from its dictionary: ", font_getname($from_obj), "\n";
echo "from a number: ", attempt(function () use ($d) { return font_gettype(new_font(sdfdoc_createindirectnumber($d, 5.0))); }), "\n";
$gone = new_pdfdoc();
$gone_font = font_create(pdfdoc_getsdfdoc($gone), Font_e_courier);
pdfdoc_close($gone);
echo "document closed: ", attempt(function () use ($gone_font) { return font_getname($gone_font); }), "\n";

echo "-- glyph paths\n";
$tt = font_createtruetypefont($d, $dejavu, true, false);
echo "conics: ", path_text(font_getglyphpath($tt, ord('O'), false)), "\n";
echo "cubics: ", path_text(font_getglyphpath($tt, ord('O'), true)), "\n";
echo "matrix: ", path_text(font_getglyphpath($tt, ord('L'), false, new_matrix2d(0.024, 0.0, 0.0, 0.024, 72.0, 700.0))), "\n";
echo "null matrix: ", path_text(font_getglyphpath($tt, ord('L'), false, null)), "\n";
echo "space: ", path_text(font_getglyphpath($tt, 32, false)), "\n";
echo "code without a glyph: ", path_text(font_getglyphpath($tt, 7, false)), "\n";
echo "width of -1: ", font_getwidth($tt, -1), "\n";
echo "unicode of a code without one: '", font_maptounicode($tt, 7), "'\n";
echo "Type 1 program: ", path_text(font_getglyphpath(font_createtype1font($d, $urw), ord('I'), false)), "\n";

echo "-- fonts read from dictionaries\n";
$read = open_pdf(array(
    '<</Type /Font /Subtype /Type3 /FontBBox [0 0 1 1] /FontMatrix [0.01 0 0 0.01 0 0] /CharProcs <</a 3 0 R>> /Encoding <</Differences [97 /a]>> /FirstChar 97 /LastChar 97 /Widths [50]>>',
    stream('', '100 0 0 0 100 100 d1 0 0 100 100 re f'),
    '<</Type /Font /Subtype /Type0 /BaseFont /ABCDEF+Vert /Encoding /Identity-V /DescendantFonts [5 0 R]>>',
    '<</Type /Font /Subtype /CIDFontType2 /BaseFont /ABCDEF+Vert /DW 800 /W [10 [500 600]] /W2 [10 [-900 250 800]]>>',
    '<</Type /Font /Subtype /TrueType /BaseFont /Garbage /FontDescriptor 7 0 R /FirstChar 65 /LastChar 65 /Widths [555]>>',
    '<</Type /FontDescriptor /FontName /Garbage /Flags 32 /MaxWidth 1234 ' . '/FontFile2 8 0 R>>',
    stream('', 'not a font program at all'),
    '<</Type /Font /Subtype /Type1 /BaseFont /QWERTY+Helvetica-Bold>>',
));
$rsdf = pdfdoc_getsdfdoc($read);
$t3 = new_font(sdfdoc_getobj($rsdf, 2));
$m = font_gettype3fontmatrix($t3);
printf("Type 3: type %d, embedded %s, width of a %g, matrix %g, glyph stream of a %d, of b %s\n", font_gettype($t3),
    var_export(font_isembedded($t3), true), font_getwidth($t3, 97), qvx_matrix2d_m_a_get($m),
    obj_getobjnum(font_gettype3glyphstream($t3, 97)), var_export(font_gettype3glyphstream($t3, 98), true));
echo "Type 3 glyph path: ", path_text(font_getglyphpath($t3, 97, false)), "\n";
$v = new_font(sdfdoc_getobj($rsdf, 4));
printf("Type0 -V: horizontal %s, width of 11 %g, of 12 %g, vertical of 10 %s, of 20 %s\n", var_export(font_ishorizontalmode($v), true),
    font_getwidth($v, 11), font_getwidth($v, 12), implode(' ', font_getverticaladvance($v, 10)), implode(' ', font_getverticaladvance($v, 20)));
$cidfont = font_getdescendant($v);
printf("its descendant: type %d, name %s, cid of 300 %d\n", font_gettype($cidfont), font_getname($cidfont), font_maptocid($cidfont, 300));
$cid = new_font(sdfdoc_getobj($rsdf, 5));
printf("the CID font itself: type %d, width of 10 %g\n", font_gettype($cid), font_getwidth($cid, 10));
echo "Type 3 descendant: ", attempt(function () use ($t3) { return font_getdescendant($t3); }), "\n";
echo "Type0 font matrix: ", attempt(function () use ($v) { return font_gettype3fontmatrix($v); }), "\n";
echo "glyph stream of a Type0 font: ", attempt(function () use ($v) { return font_gettype3glyphstream($v, 1); }), "\n";
$garbage = new_font(sdfdoc_getobj($rsdf, 6));
printf("garbage program: width %g, max %g, embedded %s, %d bytes\n", font_getwidth($garbage, 65), font_getmaxwidth($garbage),
    var_export(font_isembedded($garbage), true), font_getembeddedfontbufsize($garbage));
echo "its glyph path: ", attempt(function () use ($garbage) { return path_text(font_getglyphpath($garbage, 65, false)); }), "\n";
echo "its units: ", attempt(function () use ($garbage) { return font_getunitsperem($garbage); }), "\n";
$tagged = new_font(sdfdoc_getobj($rsdf, 9));
printf("subset-tagged standard name: %s, standard type %d, bold flag from its AFM: serif %s\n", font_getname($tagged),
    font_getstandardtype1fonttype($tagged), var_export(font_isserif($tagged), true));

echo "-- bad input\n";
@mkdir($scratch);
file_put_contents("$scratch/garbage.ttf", str_repeat("\x00\x01\x00\x00garbage", 100));
file_put_contents("$scratch/truncated.ttf", substr(file_get_contents($dejavu), 0, 1000));
$bad = array(
    'garbage file' => function () use ($d, $scratch) { return font_createtruetypefont($d, "$scratch/garbage.ttf"); },
    'truncated TrueType' => function () use ($d, $scratch) { return font_createcidtruetypefont($d, "$scratch/truncated.ttf"); },
    'missing file' => function () use ($d, $scratch) { return font_createtype1font($d, "$scratch/none.pfb"); },
    'a Type 1 file as TrueType' => function () use ($d, $urw) { return font_createtruetypefont($d, $urw); },
    'a TrueType file as Type 1' => function () use ($d, $dejavu) { return font_createtype1font($d, $dejavu); },
    'face index past the file' => function () use ($d, $dejavu) { return font_createcidtruetypefont($d, $dejavu, true, true, Font_e_IdentityH, 1); },
    'encoding outside' => function () use ($d, $dejavu) { return font_createcidtruetypefont($d, $dejavu, true, true, 7); },
    'standard font 99' => function () use ($d) { return font_create($d, 99); },
    'unknown name' => function () use ($d) { return font_create($d, 'NoSuchFont', 'abc'); },
    'a character without a glyph' => function () use ($d) { return font_create($d, 'Helvetica', "\xE6\x97\xA5"); },
    'past Identity-H' => function () use ($d, $tt) { return font_create($d, $tt, "\xF0\x90\x8C\x80"); },
    'a Type 3 font as descriptor' => function () use ($d, $t3) { return font_create($d, $t3, 'a'); },
    'a path with a zero byte' => function () use ($d) { return font_createtruetypefont($d, "a\0b.ttf"); },
    'a device without end' => function () use ($d) { return font_createtruetypefont($d, '/dev/zero'); },
);
foreach ($bad as $what => $f) echo "$what: ", attempt($f), "\n";

echo "-- a collection of two faces (made by fontTools)\n";
$serif = '/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf';
tool('/usr/bin/python3 -c ' . escapeshellarg('import sys; from fontTools.ttLib import TTFont, TTCollection; ' .
    'c = TTCollection(); c.fonts = [TTFont(sys.argv[1]), TTFont(sys.argv[2])]; c.save(sys.argv[3])') . ' ' .
    escapeshellarg($dejavu) . ' ' . escapeshellarg($serif) . ' ' . escapeshellarg("$scratch/two.ttc") . ' 2>&1');
foreach (array(0, 1, 2) as $index) {
    echo "face $index: ", attempt(function () use ($d, $scratch, $index) {
        $f = font_createcidtruetypefont($d, "$scratch/two.ttc", true, false, Font_e_IdentityH, $index);
        $file = font_getembeddedfont($f);
        // The face is taken out of the collection: its file starts as a TrueType font's.
        return font_getname($f) . ', its own file: ' . bin2hex(substr(filter_bytes(obj_getdecodedstream($file)), 0, 4));
    }), "\n";
}
echo "the simple form takes the first face: ", font_getname(font_createtruetypefont($d, "$scratch/two.ttc", true, false)), "\n";
foreach (glob("$scratch/*") as $f) unlink($f);

echo "-- the resources path comes first\n";
copy($urw, "$scratch/NimbusSans-Regular.t1");
$before = path_text(font_getglyphpath(font_create($d, Font_e_helvetica), ord('A'), false));
velmora_setresourcespath($scratch);
// A document reads each program once: a new one reads them after the path is set.
$fresh = pdfdoc_getsdfdoc($other = new_pdfdoc());
$after = path_text(font_getglyphpath(font_create($fresh, Font_e_helvetica), ord('A'), false));
$times = path_text(font_getglyphpath(font_create($fresh, Font_e_times_roman), ord('A'), false));
printf("Helvetica's A before: %s\nafter: %s (the same as Times: %s)\n", $before, $after, var_export($after === $times, true));
echo "a font the path does not hold: ", path_text(font_getglyphpath(font_create($fresh, Font_e_courier), ord('A'), false)), "\n";
unlink("$scratch/NimbusSans-Regular.t1");
rmdir($scratch);
--EXPECT--
-- creation forms by argument kinds
standard font: Courier embedded false
standard font, true: true
standard font, false: false
font and text: Helvetica
name and text: Times-Italic
TrueType, 2 arguments: true
TrueType, not embedded: false
CID, 5 arguments: 36
Type 1, not embedded: false
-- empty fonts, copies, raw handles
empty: _p_korvane__PDF__Font, object NULL
type: QVX_FontGetType: the font is the empty font (made of nothing) (code -3)
width: QVX_FontGetWidth: the font is the empty font (made of nothing) (code -3)
copy after the original is destroyed: Helvetica
destroyed original: QVX_FontGetName: null font (code -3)
raw handle: _p_QVX_Font, owns 1
after the cell goes: Helvetica
second owner before: Helvetica
second owner after the first released it: QVX_FontGetName: invalid font handle (released already, or never made) (code -3)
set: Times-Roman
set, the first owner gone: QVX_FontGetName: invalid font handle (released already, or never made) (code -3)
from its dictionary: Helvetica-Bold
from a number: QVX_FontCreateFromObj: the object is no font dictionary (code -3)
document closed: QVX_FontGetName: the font's dictionary is gone (its document was closed, or the object freed) (code -3)
-- glyph paths
conics: true 50 [0104040404040404040601040404040404040406] 394.04 662.11 286.62 662.11 223.14 582.03
cubics: true 50 [0103030303030303030601030303030303030306] 394.04 662.11 322.43 662.11 265.46 635.42
matrix: true 47 [0102020202020206] 74.36 717.5 76.72 717.5 76.72 701.99
null matrix: true 47 [0102020202020206] 98.14 729 196.78 729 196.78 83.01
space: true 3 [] 
code without a glyph: false -1 [] 
width of -1: 0
unicode of a code without one: ''
Type 1 program: true 8 [0102020302030202020302030206] 18 0 315 0 315 19
-- fonts read from dictionaries
Type 3: type 3, embedded true, width of a 500, matrix 0.01, glyph stream of a 3, of b NULL
Type 3 glyph path: false -1 [] 
Type0 -V: horizontal false, width of 11 600, of 12 800, vertical of 10 -900 250 800, of 20 -1000 400 880
its descendant: type 6, name ABCDEF+Vert, cid of 300 300
the CID font itself: type 6, width of 10 500
Type 3 descendant: QVX_FontGetDescendant: a Type3 font has no descendant font (only a Type0 font has one) (code -3)
Type0 font matrix: QVX_FontGetType3FontMatrix: a Type0 font has no Type 3 font matrix (code -3)
glyph stream of a Type0 font: QVX_FontGetType3GlyphStream: a Type0 font has no Type 3 glyph procedures (code -3)
garbage program: width 555, max 1234, embedded true, 25 bytes
its glyph path: QVX_FontGetGlyphPath: the embedded font program (object 8) is no font FreeType reads (FreeType error 85) (code -3)
its units: QVX_FontGetUnitsPerEm: the embedded font program (object 8) is no font FreeType reads (FreeType error 85) (code -3)
subset-tagged standard name: QWERTY+Helvetica-Bold, standard type 5, bold flag from its AFM: serif false
-- bad input
garbage file: QVX_FontCreateTrueTypeFont: the font file 'SCRATCH/garbage.ttf' is no font FreeType reads (FreeType error 2) (code -3)
truncated TrueType: QVX_FontCreateCIDTrueTypeFont: the font file 'SCRATCH/truncated.ttf' is no font FreeType reads (FreeType error 2) (code -3)
missing file: QVX_FontCreateType1Font: cannot open the font file 'SCRATCH/none.pfb': No such file or directory (code -3)
a Type 1 file as TrueType: QVX_FontCreateTrueTypeFont: the font file '/usr/share/fonts/type1/urw-base35/NimbusRoman-Regular.t1' holds a Type 1 program, no TrueType or OpenType font (code -3)
a TrueType file as Type 1: QVX_FontCreateType1Font: the font file '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf' holds a TrueType or OpenType font, no Type 1 program (code -3)
face index past the file: QVX_FontCreateCIDTrueTypeFont: face index 1 is past the 1 face of the font file '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf' (code -3)
encoding outside: QVX_FontCreateCIDTrueTypeFont: encoding 7 is outside 0 to 1 (code -3)
standard font 99: QVX_FontCreate: standard font 99 is outside 0 to 13 (code -3)
unknown name: QVX_FontCreateFromName: no font named NoSuchFont (code -3)
a character without a glyph: QVX_FontCreateFromName: the font Helvetica has no glyph for U+65E5 (code -3)
past Identity-H: QVX_FontCreateFromFontDescriptor: U+010300 lies past the 2-byte codes of Identity-H (code -3)
a Type 3 font as descriptor: QVX_FontCreateFromFontDescriptor: a Type 3 font has no program to make a font of (code -3)
a path with a zero byte: path contains a zero byte (code -3)
a device without end: QVX_FontCreateTrueTypeFont: the font file '/dev/zero' holds more than 128 MiB (code -3)
-- a collection of two faces (made by fontTools)
face 0: DejaVuSans, its own file: 00010000
face 1: DejaVuSerif, its own file: 00010000
face 2: QVX_FontCreateCIDTrueTypeFont: face index 2 is past the 2 faces of the font file 'SCRATCH/two.ttc' (code -3)
the simple form takes the first face: DejaVuSans
-- the resources path comes first
Helvetica's A before: true 854 [010202020202020202060102020206] 474 219 549 0 653 0
after: true 854 [01030202020302020203030202020303020202060102020206] 706 19 661 22 651 32 (the same as Times: true)
a font the path does not hold: true 854 [01020203030203030202020303020202030302030302020206010202020206] 425 184 476 51 408 51
