--TEST--
The 31 constants of widgets and screens: names and values, the screen's equal to the widget's, and the order in which they are registered
--FILE--
<?php
$shared = array('e_NoIcon' => 0, 'e_NoCaption' => 1, 'e_CBelowI' => 2, 'e_CAboveI' => 3, 'e_CRightILeft' => 4,
    'e_CLeftIRight' => 5, 'e_COverlayI' => 6, 'e_Always' => 0, 'e_WhenBigger' => 1, 'e_WhenSmaller' => 2,
    'e_Never' => 3, 'e_Anamorphic' => 0, 'e_Proportional' => 1);
$expected = array('Screen_' => $shared,
    'Widget_' => array_merge(array('e_none' => 0, 'e_invert' => 1, 'e_outline' => 2, 'e_push' => 3, 'e_toggle' => 4), $shared));
$registered = array();
foreach (get_defined_constants() as $name => $value)
    if (strncmp($name, 'Widget_', 7) == 0 || strncmp($name, 'Screen_', 7) == 0) $registered[] = $name;
$order = array();
$wrong = 0;
foreach ($expected as $prefix => $table)
    foreach ($table as $name => $value) {
        $order[] = $prefix . $name;
        if (!defined($prefix . $name) || constant($prefix . $name) !== $value) { echo "wrong: $prefix$name\n"; $wrong++; }
    }
echo count($registered), " registered, $wrong wrong, order ", $registered === $order ? 'as declared' : implode(',', $registered), "\n";
$before = array_search('RubberStamp_e_Unknown', array_keys(get_defined_constants()));
$screen = array_search('Screen_e_NoIcon', array_keys(get_defined_constants()));
$sound = array_search('Text_e_Comment', array_keys(get_defined_constants()));
$widget = array_search('Widget_e_none', array_keys(get_defined_constants()));
echo 'Screen after RubberStamp: ', var_export($before < $screen, true), ', Widget after Text: ', var_export($sound < $widget, true), "\n";
--EXPECT--
31 registered, 0 wrong, order as declared
Screen after RubberStamp: true, Widget after Text: true
