--TEST--
ResetForm actions set fields back to their default values; hide actions hide the widgets of the fields they name
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/fields_support.inc';
$doc = new_form();
$sdf = pdfdoc_getsdfdoc($doc);
$a = pdfdoc_fieldcreate($doc, 'g.a', Field_e_text, 'one', 'default a');
$b = pdfdoc_fieldcreate($doc, 'g.b', Field_e_text, 'two', '');
$c = pdfdoc_fieldcreate($doc, 'c', Field_e_check);
$c_on = add_widget($doc, $c, 10, array('Yes'));
obj_putname(field_getsdfobj($c), 'DV', 'Yes');
field_setvalue($c, false);
function show($doc) {
    $out = array();
    foreach (array('g.a', 'g.b', 'c') as $n) $out[] = $n . '=' . var_export(field_getvalueasstring(pdfdoc_getfield($doc, $n)), true);
    echo implode(' ', $out), "\n";
}
function reset_form($sdf, $names, $exclude) {
    $action = action_createresetform($sdf);
    if ($names !== null) {
        $list = obj_putarray(action_getsdfobj($action), 'Fields');
        foreach ($names as $n) obj_pushbackstring($list, $n);
    }
    action_setformactionflag($action, Action_e_exclude, $exclude);
    action_execute($action);
}
show($doc);
reset_form($sdf, array('g'), false);   // the fields under "g"
show($doc);
field_setvalue($a, 'changed');
field_setvalue($b, 'changed');
reset_form($sdf, array('g.a'), true);  // all but "g.a"
show($doc);
echo 'state ', obj_getname(obj_findobj($c_on, 'AS')), "\n";
reset_form($sdf, null, false);         // all of them
show($doc);

// Hide actions: by field name, all its widgets; /H false shows them again.
$w1 = add_widget($doc, $a, 40);
$w2 = add_widget($doc, $b, 70);
$names = array('g');
$hide = action_createhidefield($sdf, count($names), $names);
action_execute($hide);
$flags = function () use ($w1, $w2, $c_on) {
    $f = array();
    foreach (array($w1, $w2, $c_on) as $w) $f[] = obj_findobj($w, 'F') === null ? 'none' : obj_getnumber(obj_findobj($w, 'F'));
    return implode(' ', $f);
};
echo 'hidden: ', $flags(), "\n";
obj_putbool(action_getsdfobj($hide), 'H', false);
action_execute($hide);
echo 'shown: ', $flags(), "\n";
$names = array('c', 'nobody');
action_execute(action_createhidefield($sdf, count($names), $names));
echo 'c hidden: ', $flags(), "\n";
echo var_export(action_needswritelock(action_createresetform($sdf)), true), "\n";
--EXPECT--
g.a='one' g.b='two' c='Off'
g.a='default a' g.b='' c='Off'
g.a='changed' g.b='' c='Yes'
state Yes
g.a='default a' g.b='' c='Yes'
hidden: 2 2 none
shown: 0 0 none
c hidden: 0 0 2
true
