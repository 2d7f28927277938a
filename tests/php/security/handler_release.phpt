--TEST--
security handler release: an owner destroys its core handler (unregistering hooks first when its mask says so), a view releases nothing
--INI--
velmora_host.test=1
--FILE--
<?php
function released($make) {
    $h = $make();
    velmora_test_log_enable(true);
    velmora_test_log_clear();
    $h = null;
    velmora_test_log_enable(false);
    $names = array();
    foreach (velmora_test_log() as $entry) $names[] = $entry['function'];
    return implode(', ', $names);
}
echo 'owner, mask 0: ', released(function () { return new_securityhandler(); }), "\n";
echo 'owner, mask 4: ', released(function () {
    $h = new_securityhandler();
    securityhandler_m_derived_procs_set($h, 4);
    return $h;
}), "\n";
echo 'view: ', released(function () {
    $h = new_securityhandler();
    $view = new_securityhandler(securityhandler_mp_handler_get($h), false, 63);
    $GLOBALS['kept'] = $h;
    return $view;
}), "\n";
--EXPECT--
owner, mask 0: QVX_SecurityHandlerDestroy
owner, mask 4: QVX_SecurityHandlerSetDerived, QVX_SecurityHandlerDestroy
view: 
