--TEST--
Setting a field's value gives an owning view-change collection that goes with its resource
--INI--
velmora_host.test=1
--FILE--
<?php
function live() { $h = velmora_test_handles('ViewChangeCollection'); return $h['live']; }
$start = live();
$doc = new_pdfdoc();
$f = pdfdoc_fieldcreate($doc, 'f', Field_e_text);
$changes = array();
for ($i = 0; $i < 5; $i++) $changes[] = field_setvalue($f, "value $i");
echo get_resource_type($changes[0]), ' ', swig_VelmoraPHP_get_newobject($changes[0]), ' live ', live() - $start, "\n";
$changes = array();
echo 'live ', live() - $start, "\n";
// Released by the engine at once when not kept.
for ($i = 0; $i < 100; $i++) field_setvalue($f, "v$i");
echo 'live ', live() - $start, "\n";
--EXPECT--
_p_ViewChangeCollection 1 live 5
live 0
live 0
