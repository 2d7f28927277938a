--TEST--
Widget and screen appearance characteristics: absent reads, every setter read back, scalars converted, values outside their tables refused without a change, readings of values no table holds, saved and reopened; the same for both kinds
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/widget_support.inc';

function call($kind, $method) {
    $args = func_get_args();
    return call_user_func_array($kind . '_' . $method, array_slice($args, 2));
}

function colour_text($c, $n) {
    $parts = array();
    for ($i = 0; $i < 4; $i++) $parts[] = colorpt_get($c, $i);
    return $n . ':' . implode(' ', $parts);
}

// Everything the thirty functions read, on one line.
function characteristics($kind, $a) {
    $icons = array();
    foreach (array('staticicon', 'rollovericon', 'mousedownicon') as $m) {
        $icon = call($kind, 'get' . $m, $a);
        $icons[] = $icon === null ? 'null' : (obj_isstream($icon) ? 'stream' : 'other');
    }
    return 'BC ' . colour_text(call($kind, 'getbordercolor', $a), call($kind, 'getbordercolorcompnum', $a))
        . ' BG ' . colour_text(call($kind, 'getbackgroundcolor', $a), call($kind, 'getbackgroundcolorcompnum', $a))
        . ' CA ' . var_export(call($kind, 'getstaticcaptiontext', $a), true)
        . ' RC ' . var_export(call($kind, 'getrollovercaptiontext', $a), true)
        . ' AC ' . var_export(call($kind, 'getmousedowncaptiontext', $a), true)
        . ' icons ' . implode('/', $icons)
        . ' TP ' . call($kind, 'geticoncaptionrelation', $a)
        . ' SW ' . call($kind, 'getscalecondition', $a)
        . ' S ' . call($kind, 'getscaletype', $a)
        . ' A ' . call($kind, 'gethiconleftover', $a) . ',' . call($kind, 'getviconleftover', $a)
        . ' FB ' . var_export(call($kind, 'getfitfull', $a), true);
}

$doc = new_form();
$s = pdfdoc_getsdfdoc($doc);
$made = array(
    'widget' => widget_create($s, R(10, 10, 110, 40), pdfdoc_fieldcreate($doc, 'b', Field_e_button)),
    'screen' => screen_create($s, R(10, 50, 110, 80)),
);
$other = new_pdfdoc();
$icon = pdfdoc_createindirectstream($doc, "0 0 10 10 re f", 14);
obj_putname($icon, 'Subtype', 'Form');
foreach ($made as $kind => $a) {
    page_annotpushback(pdfdoc_getpage($doc, 1), $a);
    echo "-- $kind\n";
    echo 'absent: ', characteristics($kind, $a), "\n";
    $cases = array(
        array('setbordercolor', new_colorpt(0.25), 1),
        array('setbackgroundcolor', new_colorpt(0.1, 0.2, 0.3, 0.4), 4),
        array('setstaticcaptiontext', "Go\0 away"),
        array('setrollovercaptiontext', "Über"),
        array('setmousedowncaptiontext', 'down'),
        array('setstaticicon', $icon),
        array('setrollovericon', $icon),
        array('seticoncaptionrelation', 6),
        array('setscalecondition', "2"),
        array('setscaletype', 0),
        array('sethiconleftover', 1),
        array('setviconleftover', 0.25),
        array('setfitfull', 1),
    );
    foreach ($cases as $case) {
        $method = array_shift($case);
        call_user_func_array($kind . '_' . $method, array_merge(array($a), $case));
    }
    echo 'set:    ', characteristics($kind, $a), "\n";
    call($kind, 'setbordercolor', $a, new_colorpt(1.0, 0.0, 0.5), 3);
    call($kind, 'setbackgroundcolor', $a, new_colorpt(), 0);
    call($kind, 'setrollovericon', $a, new_obj());
    echo 'again:  ', characteristics($kind, $a), "\n";
    $mk = obj_findobj(annot_getsdfobj($a), 'MK');
    echo 'MK: ', obj_text($mk), "\n";
    $bad = array(
        'colour count 2' => array('setbordercolor', new_colorpt(), 2),
        'colour count 5' => array('setbackgroundcolor', new_colorpt(), 5),
        'relation 7' => array('seticoncaptionrelation', 7),
        'relation -1' => array('seticoncaptionrelation', -1),
        'condition 4' => array('setscalecondition', 4),
        'type 2' => array('setscaletype', 2),
        'leftover 1.5' => array('sethiconleftover', 1.5),
        'leftover -0.1' => array('setviconleftover', -0.1),
        'leftover NAN' => array('sethiconleftover', NAN),
        'icon a dictionary' => array('setstaticicon', pdfdoc_createindirectdict($doc)),
        'icon of another document' => array('setstaticicon', pdfdoc_createindirectstream($other, 'x', 1)),
    );
    foreach ($bad as $what => $case) {
        $method = array_shift($case);
        echo $what, ': ', thrown(function () use ($kind, $a, $method, $case) {
            call_user_func_array($kind . '_' . $method, array_merge(array($a), $case));
        }), "\n";
    }
    echo 'unchanged: ', characteristics($kind, $a), "\n";
}

echo "-- values a file holds that fit no table\n";
$w = $made['widget'];
$mk = obj_findobj(annot_getsdfobj($w), 'MK');
obj_putnumber($mk, 'TP', 9);
obj_putstring($mk, 'BC', 'red');
$fit = obj_findobj($mk, 'IF');
obj_putname($fit, 'SW', 'Z');
obj_putname($fit, 'S', 'Q');
$a = obj_putarray($fit, 'A');
obj_pushbacknumber($a, 3);
obj_pushbacknumber($a, 0.75);
obj_putname($fit, 'FB', 'yes');
echo characteristics('widget', $w), "\n";

echo "-- saved and reopened\n";
$bytes = pdfdoc_save($doc, 0);
$again = new_pdfdoc($bytes, strlen($bytes));
$page = pdfdoc_getpage($again, 1);
echo 'screen: ', characteristics('screen', new_screen(page_getannot($page, 1))), "\n";
echo 'title: ', var_export(screen_gettitle(new_screen(page_getannot($page, 1))), true), "\n";
--EXPECT--
-- widget
absent: BC 0:0 0 0 0 BG 0:0 0 0 0 CA '' RC '' AC '' icons null/null/null TP 0 SW 0 S 1 A 0.5,0.5 FB false
set:    BC 1:0.25 0 0 0 BG 4:0.1 0.2 0.3 0.4 CA 'Go' RC 'Über' AC 'down' icons stream/stream/null TP 6 SW 2 S 0 A 1,0.25 FB true
again:  BC 3:1 0 0.5 0 BG 0:0 0 0 0 CA 'Go' RC 'Über' AC 'down' icons stream/null/null TP 6 SW 2 S 0 A 1,0.25 FB true
MK: <</AC (down) /BC [1 0 0.5] /BG [] /CA (Go) /I stream /IF <</A [1 0.25] /FB true /S /A /SW /S>> /RC <dc626572> /TP 6>>
colour count 2: -3 QVX_WidgetAnnotSetBorderColor: a colour of 2 components: colours have 0, 1, 3 or 4
colour count 5: -3 QVX_WidgetAnnotSetBackgroundColor: a colour of 5 components: colours have 0, 1, 3 or 4
relation 7: -3 QVX_WidgetAnnotSetIconCaptionRelation: icon-caption relation 7 is none of 0 (caption only) to 6 (caption over the icon)
relation -1: -3 QVX_WidgetAnnotSetIconCaptionRelation: icon-caption relation -1 is none of 0 (caption only) to 6 (caption over the icon)
condition 4: -3 QVX_WidgetAnnotSetScaleCondition: scale condition 4 is none of 0 (always), 1 (when bigger), 2 (when smaller), 3 (never)
type 2: -3 QVX_WidgetAnnotSetScaleType: scale type 2 is none of 0 (anamorphic), 1 (proportional)
leftover 1.5: -3 QVX_WidgetAnnotSetHIconLeftOver: an icon's leftover of 1.5 is outside 0 to 1
leftover -0.1: -3 QVX_WidgetAnnotSetVIconLeftOver: an icon's leftover of -0.1 is outside 0 to 1
leftover NAN: -3 QVX_WidgetAnnotSetHIconLeftOver: an icon's leftover of NaN is outside 0 to 1
icon a dictionary: -3 QVX_WidgetAnnotSetStaticIcon: the icon is not a stream (a form XObject)
icon of another document: -3 QVX_WidgetAnnotSetStaticIcon: the icon belongs to another document than the annotation
unchanged: BC 3:1 0 0.5 0 BG 0:0 0 0 0 CA 'Go' RC 'Über' AC 'down' icons stream/null/null TP 6 SW 2 S 0 A 1,0.25 FB true
-- screen
absent: BC 0:0 0 0 0 BG 0:0 0 0 0 CA '' RC '' AC '' icons null/null/null TP 0 SW 0 S 1 A 0.5,0.5 FB false
set:    BC 1:0.25 0 0 0 BG 4:0.1 0.2 0.3 0.4 CA 'Go' RC 'Über' AC 'down' icons stream/stream/null TP 6 SW 2 S 0 A 1,0.25 FB true
again:  BC 3:1 0 0.5 0 BG 0:0 0 0 0 CA 'Go' RC 'Über' AC 'down' icons stream/null/null TP 6 SW 2 S 0 A 1,0.25 FB true
MK: <</AC (down) /BC [1 0 0.5] /BG [] /CA (Go) /I stream /IF <</A [1 0.25] /FB true /S /A /SW /S>> /RC <dc626572> /TP 6>>
colour count 2: -3 QVX_ScreenAnnotSetBorderColor: a colour of 2 components: colours have 0, 1, 3 or 4
colour count 5: -3 QVX_ScreenAnnotSetBackgroundColor: a colour of 5 components: colours have 0, 1, 3 or 4
relation 7: -3 QVX_ScreenAnnotSetIconCaptionRelation: icon-caption relation 7 is none of 0 (caption only) to 6 (caption over the icon)
relation -1: -3 QVX_ScreenAnnotSetIconCaptionRelation: icon-caption relation -1 is none of 0 (caption only) to 6 (caption over the icon)
condition 4: -3 QVX_ScreenAnnotSetScaleCondition: scale condition 4 is none of 0 (always), 1 (when bigger), 2 (when smaller), 3 (never)
type 2: -3 QVX_ScreenAnnotSetScaleType: scale type 2 is none of 0 (anamorphic), 1 (proportional)
leftover 1.5: -3 QVX_ScreenAnnotSetHIconLeftOver: an icon's leftover of 1.5 is outside 0 to 1
leftover -0.1: -3 QVX_ScreenAnnotSetVIconLeftOver: an icon's leftover of -0.1 is outside 0 to 1
leftover NAN: -3 QVX_ScreenAnnotSetHIconLeftOver: an icon's leftover of NaN is outside 0 to 1
icon a dictionary: -3 QVX_ScreenAnnotSetStaticIcon: the icon is not a stream (a form XObject)
icon of another document: -3 QVX_ScreenAnnotSetStaticIcon: the icon belongs to another document than the annotation
unchanged: BC 3:1 0 0.5 0 BG 0:0 0 0 0 CA 'Go' RC 'Über' AC 'down' icons stream/null/null TP 6 SW 2 S 0 A 1,0.25 FB true
-- values a file holds that fit no table
BC 0:0 0 0 0 BG 0:0 0 0 0 CA 'Go' RC 'Über' AC 'down' icons stream/null/null TP 0 SW 0 S 1 A 0.5,0.75 FB false
-- saved and reopened
screen: BC 3:1 0 0.5 0 BG 0:0 0 0 0 CA 'Go' RC 'Über' AC 'down' icons stream/null/null TP 6 SW 2 S 0 A 1,0.25 FB true
title: ''
