--TEST--
Field appearances drawn when values are set: text with quadding, automatic and given sizes, multiline wrapping, comb cells, password dots and "?" for characters the font lacks; combo and list boxes; check box and radio states; push buttons with captions and icons; frames kept or made with the rotation; reset, refresh and screens; pdftotext finds the values inside their widgets and pdftoppm tells marked buttons from empty ones
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/widget_support.inc';

// The decoded data of a stream.
function stream_data($stream) {
    $reader = new_filterreader(obj_getdecodedstream($stream));
    $data = '';
    while (($chunk = filterreader_read($reader, 65536)) !== '') $data .= $chunk;
    return $data;
}
function normal($w, $state = null) {
    $n = obj_findobj(obj_findobj(annot_getsdfobj($w), 'AP'), 'N');
    return $state === null ? $n : obj_findobj($n, $state);
}
// The lines of a stream matching a pattern.
function lines_like($stream, $pattern) {
    return implode(' | ', preg_grep($pattern, explode("\n", stream_data($stream))));
}

$doc = new_form();
$s = pdfdoc_getsdfdoc($doc);
$page = pdfdoc_getpage($doc, 1);
$widgets = array();
// A field with one widget on the page, a blue 1-point border.
function make($name, $type, $rect, $flags = array()) {
    global $doc, $s, $page, $widgets;
    $f = pdfdoc_fieldcreate($doc, $name, $type);
    foreach ($flags as $flag) field_setflag($f, $flag, true);
    $w = widget_create($s, call_user_func_array('R', $rect), $f);
    widget_setbordercolor($w, new_colorpt(0.0, 0.0, 1.0), 3);
    page_annotpushback($page, $w);
    $widgets[$name] = $w;
    return $f;
}

echo "-- text: quadding, automatic size, padding\n";
$quads = array('left' => Field_e_left_justified, 'centre' => Field_e_centered, 'right' => Field_e_right_justified);
$y = 700;
foreach ($quads as $name => $q) {
    $f = make($name, Field_e_text, array(50, $y, 250, $y + 20));
    field_setjustification($f, $q);
    $changes = field_setvalue($f, "Value $name");
    echo $name, ': ', get_resource_type($changes), ' ', lines_like(normal($widgets[$name]), '/Tf$|Td$| re W n$/'), "\n";
    $y -= 40;
}
$f = make('sized', Field_e_text, array(50, 580, 250, 600));
obj_putstring(field_getsdfobj($f), 'DA', '/Helv 9 Tf 1 0 0 rg');
field_setvalue($f, 'Nine points in red');
echo 'sized: ', lines_like(normal($widgets['sized']), '/Tf$|rg$/'), "\n";
$f = make('wide', Field_e_text, array(50, 540, 100, 560));
field_setvalue($f, 'A text far wider than its box');
echo 'wide: ', lines_like(normal($widgets['wide']), '/Tf$/'), "\n";
$f = make('tiny', Field_e_text, array(50, 520, 60, 524));
field_setvalue($f, 'x');
echo 'tiny: ', lines_like(normal($widgets['tiny']), '/Tf$/'), "\n";

echo "-- multiline, comb, password, characters the font lacks\n";
$f = make('multi', Field_e_text, array(300, 600, 400, 720), array(Field_e_multiline));
field_setvalue($f, "A long text that wraps over several lines in the box\nand a break");
echo 'multi: ', lines_like(normal($widgets['multi']), '/Tf$|Tm/'), "\n";
$f = make('comb', Field_e_text, array(50, 480, 250, 500), array(Field_e_comb));
field_setmaxlen($f, 5);
field_setvalue($f, 'ABC');
echo 'comb: ', lines_like(normal($widgets['comb']), '/Tm/'), "\n";
$f = make('nocomb', Field_e_text, array(50, 440, 250, 460), array(Field_e_comb));
field_setvalue($f, 'plain');
echo 'comb without MaxLen: ', lines_like(normal($widgets['nocomb']), '/Td$|Tm/'), "\n";
$f = make('pw', Field_e_text, array(50, 400, 250, 420), array(Field_e_password));
field_setvalue($f, 'secret');
echo 'password: ', lines_like(normal($widgets['pw']), '/Tj$/'), ', value ', field_getvalueasstring($f), "\n";
$f = make('greek', Field_e_text, array(50, 360, 250, 380));
field_setvalue($f, "a\xce\xb1b");
echo 'lacking: ', lines_like(normal($widgets['greek']), '/Tj$/'), ', value ', bin2hex(field_getvalueasstring($f)), "\n";

echo "-- choices\n";
$f = make('combo', Field_e_choice, array(50, 320, 250, 340), array(Field_e_combo));
$opt = obj_putarray(field_getsdfobj($f), 'Opt');
$pair = obj_pushbackarray($opt);
obj_pushbackstring($pair, 'a');
obj_pushbackstring($pair, 'Apple');
obj_pushbackstring($opt, 'Banana');
field_setvalue($f, 'a');
echo 'combo shows the display text: ', lines_like(normal($widgets['combo']), '/Tj$/'), "\n";
$f = make('list', Field_e_choice, array(300, 400, 400, 460));
$opt = obj_putarray(field_getsdfobj($f), 'Opt');
foreach (array('One', 'Two', 'Three', 'Four', 'Five', 'Six', 'Seven') as $o) obj_pushbackstring($opt, $o);
obj_putnumber(field_getsdfobj($f), 'TI', 1);
field_setvalue($f, 'Three');
echo 'list from TI, rows that show, the selected on a highlight: ', lines_like(normal($widgets['list']), '/Tj$| re f$/'), "\n";

echo "-- buttons\n";
$f = make('agree', Field_e_check, array(50, 280, 70, 300));
echo 'check states drawn: ', implode(',', array_keys_of(normal($widgets['agree']))), ' AS ', obj_getname(obj_findobj(annot_getsdfobj($widgets['agree']), 'AS')), "\n";
field_setvalue($f, true);
echo 'set: AS ', obj_getname(obj_findobj(annot_getsdfobj($widgets['agree']), 'AS')), ' on state shows ', lines_like(normal($widgets['agree'], 'Yes'), '/Tf$|Tj$/'), "\n";
$f = make('colour', Field_e_radio, array(100, 280, 120, 300));
$second = widget_create($s, R(130, 280, 150, 300), $f);
page_annotpushback($page, $second);
echo 'radio states: ', implode(',', array_keys_of(normal($widgets['colour']))), ' and ', implode(',', array_keys_of(normal($second))), "\n";
field_setvalue($f, '1');
echo 'radio set: ', obj_getname(obj_findobj(annot_getsdfobj($widgets['colour']), 'AS')), ' ', obj_getname(obj_findobj(annot_getsdfobj($second), 'AS')), "\n";
$ck = make('starred', Field_e_check, array(160, 280, 180, 300));
widget_setstaticcaptiontext($widgets['starred'], 'H');
obj_erase(annot_getsdfobj($widgets['starred']), 'AP');
field_setvalue($ck, true);
echo 'caption symbol: ', lines_like(normal($widgets['starred'], 'Yes'), '/Tj$/'), "\n";
$f = make('push', Field_e_button, array(50, 230, 150, 260));
$w = $widgets['push'];
widget_setstaticcaptiontext($w, 'Press');
widget_setrollovercaptiontext($w, 'Now');
$icon = pdfdoc_createindirectstream($doc, "0 0 10 10 re f", 14);
obj_putname($icon, 'Subtype', 'Form');
obj_putrect($icon, 'BBox', 0, 0, 10, 10);
widget_setstaticicon($w, $icon);
widget_seticoncaptionrelation($w, Widget_e_CBelowI);
field_refreshappearance($f);
$ap = obj_findobj(annot_getsdfobj($w), 'AP');
echo 'push: N ', lines_like(obj_findobj($ap, 'N'), '/Tj$|cm$|Do$/'), "; R ", lines_like(obj_findobj($ap, 'R'), '/Tj$/'),
    '; D ', var_export(obj_findobj($ap, 'D') === null, true), "\n";

// Kept for the outside tools: the form as filled so far.
$filled = pdfdoc_save($doc, 0);

echo "-- frames\n";
$f = make('turned', Field_e_text, array(300, 200, 320, 300));
$w = $widgets['turned'];
obj_putnumber(obj_findobj(annot_getsdfobj($w), 'MK'), 'R', 90);
obj_erase(annot_getsdfobj($w), 'AP');
field_setvalue($f, 'up');
echo 'turned: BBox ', obj_text(obj_findobj(normal($w), 'BBox')), ' Matrix ', obj_text(obj_findobj(normal($w), 'Matrix')), "\n";
$f = pdfdoc_getfield($doc, 'left');
obj_putrect(normal($widgets['left']), 'BBox', 0, 0, 400, 40);
field_setvalue($f, 'Kept frame');
echo 'redrawn: BBox ', obj_text(obj_findobj(normal($widgets['left']), 'BBox')), ' ', lines_like(normal($widgets['left']), '/ re W n$/'), "\n";

echo "-- reset, refresh, screens\n";
$reset = action_createresetform($s);
action_execute($reset);
echo 'after reset: ', var_export(strpos(stream_data(normal($widgets['centre'])), 'Tj') !== false, true), ' ', obj_getname(obj_findobj(annot_getsdfobj($widgets['agree']), 'AS')), "\n";
obj_putbool(pdfdoc_getacroform($doc), 'NeedAppearances', true);
pdfdoc_refreshfieldappearances($doc);
echo 'refreshed all: NeedAppearances ', obj_findobj(pdfdoc_getacroform($doc), 'NeedAppearances') === null ? 'removed' : 'kept', "\n";
$sc = screen_create($s, R(300, 100, 400, 150));
screen_setstaticcaptiontext($sc, 'Play');
screen_setbackgroundcolor($sc, new_colorpt(0.9), 1);
annot_refreshappearance($sc);
page_annotpushback($page, $sc);
echo 'screen: ', lines_like(obj_findobj(obj_findobj(annot_getsdfobj($sc), 'AP'), 'N'), '/Tj$| re f$/'), "\n";
$w = $widgets['right'];
field_setvalue(pdfdoc_getfield($doc, 'right'), 'Again');
obj_erase(annot_getsdfobj($w), 'AP');
annot_refreshappearance($w);
echo 'a widget refreshed from its field: ', var_export(strpos(stream_data(normal($w)), 'Tj') !== false, true), "\n";

echo "-- read by poppler\n";
$dir = sys_get_temp_dir() . '/vlm-field-appearances-' . getmypid();
@mkdir($dir);
file_put_contents("$dir/filled.pdf", $filled);
// The tools run without the sanitizer's runtime a sanitizer build preloads.
function tool($command) { return (string)shell_exec('env -u LD_PRELOAD -u ASAN_OPTIONS -u UBSAN_OPTIONS ' . $command); }
$xml = tool('pdftotext -bbox ' . escapeshellarg("$dir/filled.pdf") . ' - 2>/dev/null');
preg_match_all('/<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<\/word>/', $xml, $words, PREG_SET_ORDER);
foreach (array('left', 'centre', 'right', 'sized', 'multi', 'combo') as $name) {
    $rect = annot_getrect($widgets[$name]);
    $found = array();
    $first = null;
    foreach ($words as $word) {
        // pdftotext counts from the page's top.
        $x1 = floatval($word[1]); $y1 = 792 - floatval($word[4]); $x2 = floatval($word[3]); $y2 = 792 - floatval($word[2]);
        if ($x1 >= rect_getx1($rect) - 0.5 && $x2 <= rect_getx2($rect) + 0.5 && $y1 >= rect_gety1($rect) - 0.5 && $y2 <= rect_gety2($rect) + 0.5) {
            $found[] = $word[5];
            if ($first === null) $first = round($x1 - rect_getx1($rect));
        }
    }
    echo $name, ': ', implode(' ', $found), ' from ', $first, "\n";
}
tool('pdftoppm -r 72 -gray ' . escapeshellarg("$dir/filled.pdf") . ' ' . escapeshellarg("$dir/page") . ' 2>/dev/null');
$files = glob("$dir/page*.pgm");
$pgm = file_get_contents($files[0]);
preg_match('/^P5\s+(\d+)\s+(\d+)\s+(\d+)\s/', $pgm, $m);
$width = intval($m[1]);
$height = intval($m[2]);
$data = substr($pgm, strlen($m[0]));
// The dark pixels inside a widget, its border left out.
function dark($w) {
    global $data, $width, $height;
    $r = annot_getrect($w);
    $count = 0;
    for ($y = intval(rect_gety1($r)) + 3; $y < intval(rect_gety2($r)) - 3; $y++)
        for ($x = intval(rect_getx1($r)) + 3; $x < intval(rect_getx2($r)) - 3; $x++)
            if (ord($data[($height - 1 - $y) * $width + $x]) < 128) $count++;
    return $count;
}
echo 'check box on: ', dark($widgets['agree']) > 5 ? 'marked' : 'empty', ', radio off: ', dark($widgets['colour']) > 5 ? 'marked' : 'empty',
    ', radio on: ', dark($second) > 5 ? 'marked' : 'empty', "\n";
foreach (glob("$dir/*") as $file) unlink($file);
rmdir($dir);

function array_keys_of($dict) {
    $keys = array();
    for ($it = obj_getdictiterator($dict); dictiterator_hasnext($it); dictiterator_next($it)) $keys[] = obj_getname(dictiterator_key($it));
    sort($keys);
    return $keys;
}
--EXPECT--
-- text: quadding, automatic size, padding
left: _p_ViewChangeCollection 2 2 196 16 re W n | /Helv 13.913 Tf | 2 6.4452 Td
centre: _p_ViewChangeCollection 2 2 196 16 re W n | /Helv 13.913 Tf | 60.9461 6.4452 Td
right: _p_ViewChangeCollection 2 2 196 16 re W n | /Helv 13.913 Tf | 131.4957 6.4452 Td
sized: /Helv 9 Tf | 1 0 0 rg
wide: /Helv 4 Tf
tiny: /Helv 4 Tf
-- multiline, comb, password, characters the font lacks
multi: /Helv 12 Tf | 1 0 0 1 2 109.252 Tm <41206C6F6E6720746578742074686174> Tj | 1 0 0 1 2 95.452 Tm <7772617073206F766572> Tj | 1 0 0 1 2 81.652 Tm <7365766572616C206C696E657320696E> Tj | 1 0 0 1 2 67.852 Tm <74686520626F78> Tj | 1 0 0 1 2 54.052 Tm <616E64206120627265616B> Tj
comb: 1 0 0 1 15.36 6.4452 Tm <41> Tj | 1 0 0 1 55.36 6.4452 Tm <42> Tj | 1 0 0 1 94.9774 6.4452 Tm <43> Tj
comb without MaxLen: 2 6.4452 Td
password: <959595959595> Tj, value secret
lacking: <613F62> Tj, value 61ceb162
-- choices
combo shows the display text: <4170706C65> Tj
list from TI, rows that show, the selected on a highlight: 1 30.4 98 13.8 re f | 1 0 0 1 2 47.2 Tm <54776F> Tj | 1 0 0 1 2 33.4 Tm <5468726565> Tj | 1 0 0 1 2 19.6 Tm <466F7572> Tj | 1 0 0 1 2 5.8 Tm <46697665> Tj
-- buttons
check states drawn: Off,Yes AS Off
set: AS Yes on state shows /ZaDb 14.4 Tf | <34> Tj
radio states: 0,Off and 1,Off
radio set: Off 1
caption symbol: <48> Tj
push: N 1.22 0 0 1.22 43.9 15.8 cm | /FRM Do | <5072657373> Tj; R <4E6F77> Tj; D true
-- frames
turned: BBox [0 0 100 20] Matrix [0 1 -1 0 0 0]
redrawn: BBox [0 0 400 40] 2 2 396 36 re W n
-- reset, refresh, screens
after reset: false Off
refreshed all: NeedAppearances removed
screen: 0 0 100 50 re f | <506C6179> Tj
a widget refreshed from its field: true
-- read by poppler
left: Value left from 2
centre: Value centre from 61
right: Value right from 131
sized: Nine points in red from 2
multi: A long text that wraps over several lines in the box and a break from 2
combo: Apple from 2
check box on: marked, radio off: empty, radio on: marked
