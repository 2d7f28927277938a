--TEST--
fonts: overload and type errors end the script with their messages; functions without overloads warn on another argument count
--FILE--
<?php
$setup = '$doc = new_pdfdoc(); $d = pdfdoc_getsdfdoc($doc); $f = font_create($d, Font_e_helvetica);';
$cases = array(
    'new_font(null);',
    'new_font("x");',
    'new_font(1, 2);',
    'new_font(font_getsdfobj($f), 1);',
    'font_create($d, Font_e_helvetica, 1);',
    'font_create($d, "Helvetica");',
    'font_create($d, null, "abc");',
    'font_create(null, Font_e_helvetica);',
    'font_create($doc, Font_e_helvetica);',
    'font_create($d, 4.0);',
    'font_createtruetypefont($d);',
    'font_createtruetypefont($d, "a.ttf", 1);',
    'font_createtruetypefont($d, "a.ttf", true, true, true);',
    'font_createtruetypefont(null, "a.ttf");',
    'font_createcidtruetypefont($d, "a.ttf", true, true, 0.5);',
    'font_createcidtruetypefont($d, "a.ttf", true, true, 0, 0, 0);',
    'font_createtype1font($d, "a.pfb", true, 1);',
    'font_createtype1font($d, 5);',
    'font_gettype(null);',
    'font_gettype(new_rect());',
    'font_getwidth(null, 65);',
    'font_getglyphpath($f, 65);',
    'font_getglyphpath($f, 65.0, true);',
    'font_getglyphpath($f, 65, 1);',
    'font_getglyphpath($f, 65, true, new_rect());',
    'font_getglyphpath(null, 65, true);',
    'font_mp_font_set($f, null);',
    'font_mp_font_set($f, $f);',
    'font_mp_font_get(null);',
);
foreach ($cases as $code) {
    $out = shell_exec(getenv('VLM_PHPT_PHP') . ' -r ' . escapeshellarg($setup . ' ' . $code) . ' 2>&1');
    preg_match('/Fatal error:\s+(.*) in Command line code on line \d+/', $out, $m);
    echo $code, ' => ', isset($m[1]) ? $m[1] : trim($out), "\n";
}
$out = shell_exec(getenv('VLM_PHPT_PHP') . ' -r ' . escapeshellarg($setup . ' var_dump(font_getwidth($f)); var_dump(font_gettype());'
    . ' var_dump(font_getname($f, 1));') . ' 2>&1');
preg_match_all('/Warning:\s+Wrong parameter count for (\w+)\(\)/', $out, $m);
echo "warnings: ", implode(', ', array_unique($m[1])), "; ", substr_count($out, 'NULL'), " nulls\n";
--EXPECT--
new_font(null); => Type error in argument 1 of new_Font. Expected SWIGTYPE_p_korvane__SDF__Obj
new_font("x"); => No matching function for overloaded 'new_Font'
new_font(1, 2); => No matching function for overloaded 'new_Font'
new_font(font_getsdfobj($f), 1); => No matching function for overloaded 'new_Font'
font_create($d, Font_e_helvetica, 1); => No matching function for overloaded 'Font_Create'
font_create($d, "Helvetica"); => No matching function for overloaded 'Font_Create'
font_create($d, null, "abc"); => Type error in argument 2 of Font_Create. Expected SWIGTYPE_p_korvane__PDF__Font
font_create(null, Font_e_helvetica); => Type error in argument 1 of Font_Create. Expected SWIGTYPE_p_korvane__SDF__SDFDoc
font_create($doc, Font_e_helvetica); => No matching function for overloaded 'Font_Create'
font_create($d, 4.0); => No matching function for overloaded 'Font_Create'
font_createtruetypefont($d); => No matching function for overloaded 'Font_CreateTrueTypeFont'
font_createtruetypefont($d, "a.ttf", 1); => No matching function for overloaded 'Font_CreateTrueTypeFont'
font_createtruetypefont($d, "a.ttf", true, true, true); => No matching function for overloaded 'Font_CreateTrueTypeFont'
font_createtruetypefont(null, "a.ttf"); => Type error in argument 1 of Font_CreateTrueTypeFont. Expected SWIGTYPE_p_korvane__SDF__SDFDoc
font_createcidtruetypefont($d, "a.ttf", true, true, 0.5); => No matching function for overloaded 'Font_CreateCIDTrueTypeFont'
font_createcidtruetypefont($d, "a.ttf", true, true, 0, 0, 0); => No matching function for overloaded 'Font_CreateCIDTrueTypeFont'
font_createtype1font($d, "a.pfb", true, 1); => No matching function for overloaded 'Font_CreateType1Font'
font_createtype1font($d, 5); => No matching function for overloaded 'Font_CreateType1Font'
font_gettype(null); => this pointer is NULL
font_gettype(new_rect()); => Type error in argument 1 of Font_GetType. Expected SWIGTYPE_p_korvane__PDF__Font
font_getwidth(null, 65); => this pointer is NULL
font_getglyphpath($f, 65); => No matching function for overloaded 'Font_GetGlyphPath'
font_getglyphpath($f, 65.0, true); => No matching function for overloaded 'Font_GetGlyphPath'
font_getglyphpath($f, 65, 1); => No matching function for overloaded 'Font_GetGlyphPath'
font_getglyphpath($f, 65, true, new_rect()); => No matching function for overloaded 'Font_GetGlyphPath'
font_getglyphpath(null, 65, true); => this pointer is NULL
font_mp_font_set($f, null); => Type error in argument 2 of Font_mp_font_set. Expected SWIGTYPE_p_QVX_Font
font_mp_font_set($f, $f); => Type error in argument 2 of Font_mp_font_set. Expected SWIGTYPE_p_QVX_Font
font_mp_font_get(null); => this pointer is NULL
warnings: font_getwidth, font_gettype, font_getname; 3 nulls
